/*
 * Builds the texts a variant walk is shown in: file names, one file per variant, the index, and
 * the message for a walk that hit a limit. Everything is returned as a string; writing and
 * printing are left to the caller. Files and index number the variants by their place in the walk,
 * so that order must not change between the calls.
 */
#include "tools/tavrel-check/VariantReport.h"
#include "tools/common/Findings.h"
#include "engine/TemplateMerge.h"

#include <algorithm>

namespace tavrel::check {

std::string combinationText(const Combination& combination)
{
    // A script that asks nothing, or only questions answered with samples, gives one empty
    // combination; without this text its line would look blank.
    if (combination.empty())
        return "(no question decides anything)";
    std::string text;
    for (const DecidingAnswer& answer : combination)
        text += (text.empty() ? "" : " ") + answer.text();
    return text;
}

// The width comes from the total, not from this index, so names sort in number order: with 1200
// variants the first is variant-0001.txt. The index must be below the number of variants, or the
// number could be longer than the width and the subtraction would wrap round.
std::string VariantReport::fileName(std::size_t index) const
{
    const std::size_t width = std::max<std::size_t>(3, std::to_string(walk_.variants.size()).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - number.size(), '0');
    return "variant-" + number + ".txt";
}

// Empty when nothing was sampled, so the callers can append it without a test; otherwise it is one
// whole line with its line feed.
std::string VariantReport::samples() const
{
    std::string text;
    for (const DecidingAnswer& sample : walk_.samples)
        text += " " + sample.text();
    return text.empty() ? "" : "Texts, amounts, dates and typed values are answered with samples:" + text + "\n";
}

std::string VariantReport::variantFile(std::size_t index) const
{
    const Variant& variant = walk_.variants[index];
    std::string text = "Variant " + std::to_string(index + 1) + " of " + std::to_string(walk_.variants.size()) +
                       " of " + script_ + ", given by " +
                       (variant.combinations.size() == 1 ? "these answers:\n" : "each of these combinations of answers:\n");
    for (const Combination& combination : variant.combinations)
        text += "  " + combinationText(combination) + "\n";
    text += samples() + "----\n" + variant.document;
    // Closes an unfinished last line, so the file ends with a line feed; an empty document adds
    // nothing after the "----" line.
    if (!variant.document.empty() && variant.document.back() != '\n')
        text += '\n';
    return text;
}

std::string VariantReport::index() const
{
    std::string text = script_ + ": " + std::to_string(walk_.variants.size()) + " variant" +
                       (walk_.variants.size() == 1 ? "" : "s") + " from " + std::to_string(walk_.combinations) +
                       " combination" + (walk_.combinations == 1 ? "" : "s") + " of answers\n" + samples();
    for (std::size_t i = 0; i < walk_.variants.size(); ++i) {
        const std::string name = fileName(i);
        // The addresses are compared to find the first combination, which carries the file name.
        // Later ones get as many spaces, 15 for "variant-001.txt", so the answers stay in one
        // column.
        for (const Combination& combination : walk_.variants[i].combinations)
            text += (&combination == &walk_.variants[i].combinations.front() ? name : std::string(name.size(), ' ')) +
                    "  " + combinationText(combination) + "\n";
    }
    // A stopped path gives no document and so belongs to no variant above; this line is the only
    // place where its answers appear.
    for (const StoppedPath& stop : walk_.stops)
        text += locatedMessage(script_, stop.line, Severity::Error,
                               "the interview stops here, without a document, with " + combinationText(stop.combination)) +
                "\n";
    // These combinations also stand above, under the variant whose text is the size message. This
    // line adds the error and its place in the script.
    for (const StoppedPath& large : walk_.tooLarge)
        text += locatedMessage(script_, large.line, Severity::Error,
                               std::string(documentTooLargeText) + ", so the user gets no document, with " +
                                   combinationText(large.combination)) +
                "\n";
    for (const std::size_t line : walk_.neverAsked)
        text += locatedMessage(script_, line, Severity::Warning, "this question is never asked, whatever the answers before it") +
                "\n";
    return text;
}

// Meant for a walk whose outcome is not Complete: the last branch takes whatever the first two do
// not. `limit` must be the one the walk was given, as the texts relate it to the walk's counts.
std::string VariantReport::limitMessage(std::size_t limit) const
{
    std::string text;
    if (walk_.outcome == VariantWalk::TooManyVariants)
        text = programError("tavrel-check", script_ + " has more than " + std::to_string(limit) + " variants");
    else if (walk_.outcome == VariantWalk::TooMuchWork)
        text = programError("tavrel-check",
                            script_ + " takes more work than the checker does for " + std::to_string(limit) +
                                " variants: " + std::to_string(walk_.combinations) + " combinations of answers took " +
                                std::to_string(walk_.steps) + " steps of the reader and " +
                                std::to_string(walk_.bytes >> 20) + " MiB of script and documents (" +
                                std::to_string(stepsPerCombination) + " steps and " +
                                std::to_string(bytesPerCombination >> 10) + " KiB for each of " +
                                std::to_string(combinationsPerVariant) + " combinations a variant)");
    else
        text = programError("tavrel-check", script_ + " has more than " + std::to_string(walk_.combinations) +
                                                " combinations of answers (" + std::to_string(combinationsPerVariant) +
                                                " for each of the " + std::to_string(limit) + " variants allowed)");
    text += "; nothing was written. These questions multiply them:\n";
    // The walk has already sorted these by number of answers, so the question that adds most comes
    // first.
    for (const Multiplier& m : walk_.multipliers)
        text += script_ + ":" + std::to_string(m.line) + ": \"" + m.name + "\" has " + std::to_string(m.answers) +
                " answers\n";
    text += "Give a higher limit with --limit N, or split the script.\n";
    return text;
}

}  // namespace tavrel::check
