/*
 * Words each cause that can stop an interview as a phrase without file, line or closing full stop.
 */
#include "tools/common/StopCauseText.h"

namespace tavrel {

std::string describe(StopCause cause)
{
    // There is no default label, so a compiler that checks switches can point out a cause added
    // without a text; None gets the general sentence at the end.
    switch (cause) {
    case StopCause::EndOfFile:
        return "the file ends before \"#end control\"";
    case StopCause::MalformedQuestion:
        return "this question line fits no question kind (a \"#\" or \"^\" line needs 1 to 5 markers and, with "
               "more than one, a prompt; a \"|\" line needs one \"|\" and a prompt)";
    case StopCause::EndInSkippedSection:
        return "this condition does not hold and no \"#endif\" follows it";
    case StopCause::EndInQuestion:
        return "the file ends inside this question, among its help lines or before all its labels";
    case StopCause::None:
        break;
    }
    return "the interview stops";
}

}  // namespace tavrel
