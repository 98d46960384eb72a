#include "engine/InterviewState.h"

namespace tavrel {

// One per thread, so that tavrel-build can run several interviews at once,
// one a thread; the program runs its one interview on one thread and sees no
// difference. Smaller than handing an interview object to every step today.
InterviewState& interviewState()
{
    static thread_local InterviewState state;
    return state;
}

}  // namespace tavrel
