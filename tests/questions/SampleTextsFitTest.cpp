// Every question of the sample product in its real dialog at the dialogs'
// font: no prompt or option label is cut. Pictures of the power of attorney's
// options go to the build tree, to look at.
#include "QuestionTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <filesystem>

#include "engine/ScriptReader.h"
#include "platform/TextFile.h"
#include "questions/QuestionDialogs.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;
namespace fs = std::filesystem;

// Reads every sample script step by step, opens the real dialog of each question and measures
// whether its texts fit. templateOf gives the template the script has to wait for,
// expectWholeTexts measures the open window, and Escape closes it before the next step is read.
// Templates and kinds both run in order of their number of options, so a kind two past QK_CHOICE2
// has the template two past IDD_CHOICE2.
int templateOf(QuestionKind kind)
{
    if (isChoice(kind))
        return res::IDD_CHOICE2 + (kind - QK_CHOICE2);
    if (isCheckBoxes(kind))
        return res::IDD_CHECKS2 + (kind - QK_CHECKS2);
    switch (kind) {
    case QK_TEXT: return res::IDD_TEXT_QUESTION;
    case QK_YESNO: return res::IDD_YES_NO;
    case QK_CHECK_YESNO: return res::IDD_YES_CHECK;
    case QK_DATE: return res::IDD_DATE_QUESTION;
    // Steps that ask nothing have no template; the caller skips them on 0.
    default: return 0;
    }
}

// The room a radio button or check box gives its label, after its mark.
int labelRoom(QAbstractButton* button)
{
    QStyleOptionButton option;
    // initFrom copies the widget's size, state and font metrics but not its text, which is set
    // separately.
    option.initFrom(button);
    option.text = button->text();
    // The style measures the two marks differently, so the element asked for must match the
    // button.
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    return button->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button)
        .width();
}

void expectWholeTexts(const InterviewState& question, QWidget* dialog, const std::string& where)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Push buttons are left out, since their labels come from the template and not from the
        // script.
        if (!qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button))
            continue;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), labelRoom(button))
            << where << ": \"" << button->text().toStdString() << "\" is cut";
    }
    // The prompt; the template's own texts are not the product's to mend.
    const QString prompt = QString::fromLatin1(question.promptText.c_str());
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() != prompt || prompt.isEmpty())
            continue;
        // A wrapping label has a fixed width and grows downwards, so its height at that width is
        // what counts. One that does not wrap needs the height of its hint, and its width is
        // compared below.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_LE(needed, label->height()) << where << ": \"" << label->text().toStdString() << "\" is cut";
        if (!label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << where << ": " << label->text().toStdString();
        }
    }
}

void shoot(const Turn& t, const std::string& name)
{
    const fs::path folder = fs::path(TAVREL_BINARY_DIR) / "tests" / "questions" / "screenshots";
    // Makes the missing folders and does nothing when they are there already.
    fs::create_directories(folder);
    EXPECT_TRUE(t.saveScreenshot((folder / (name + ".png")).string())) << name;
}

class SampleTextsFit : public QuestionTest {};

TEST_F(SampleTextsFit, NoPromptOrLabelOfTheSampleProductIsCut)
{
    int asked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TAVREL_SOURCE_DIR "/data")) {
        if (entry.path().extension() != ".bld")
            continue;
        std::optional<TextReader> script = TextReader::openFile(entry.path().string());
        ASSERT_TRUE(script) << entry.path();
        const std::string file = entry.path().filename().string();
        int question = 0;
        StepTrace trace;
        // Every condition taken as holding, so that every question is met.
        const ConditionJudge always = [](std::string_view) { return true; };
        // Each call puts the next question into the interview state and returns its kind. The
        // assignment comes first in the condition, so both end kinds are tested against the step
        // just read.
        for (QuestionKind kind; (kind = readNextStep(interview, *script, trace, always)) != QK_END && kind != QK_STOP;) {
            const int id = templateOf(kind);
            if (id == 0)
                continue;
            ++question;
            ++asked;
            // Questions are counted from 1 within a file and steps without a dialog are not
            // counted, so the number also keeps the picture names apart.
            const std::string where = file + " question " + std::to_string(question);
            ScriptedUser user;
            user.onDialog(id, [&](Turn& t) {
                expectWholeTexts(interview.state, QApplication::activeModalWidget(), where);
                if (file == "attorney.bld" && optionCount(kind) > 0)
                    shoot(t, "attorney-options-" + std::to_string(question));
                // Measuring needs no answer, and the judge holds every condition true, so
                // cancelling does not hide later questions.
                t.press(Key::Escape);
            });
            makeQuestionDialog(kind, interview, session)->doModal();
        }
    }
    // Without scripts the loops would pass with nothing measured, so at least 51 questions must
    // have been shown.
    EXPECT_GT(asked, 50);
}

}  // namespace
}  // namespace tavrel::test
