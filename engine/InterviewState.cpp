#include "engine/InterviewState.h"

namespace tavrel {

InterviewState& interviewState()
{
    static InterviewState state;
    return state;
}

}  // namespace tavrel
