#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tavrel::check {

// One answer that decides something, in the answers format of tavrel-build:
// "#Pets=Yes", "#Month,#Year=2", "^Heat,^Water,^Power=1,3".
struct DecidingAnswer {
    std::string name;
    std::string value;
    std::string text() const { return name + "=" + value; }
};
using Combination = std::vector<DecidingAnswer>;

// One distinct document and every combination of answers that gives it.
struct Variant {
    std::string document;  // plain line feeds
    std::vector<Combination> combinations;
};

// A combination of answers with which the script stops the interview.
struct StoppedPath {
    Combination combination;
    std::size_t line = 0;
};

// A question whose answers multiply the variants: where it stands and how
// many answers it has.
struct Multiplier {
    std::size_t line = 0;
    std::string name;
    int answers = 0;
};

struct VariantWalk {
    enum Outcome { Complete, TooManyVariants, TooManyCombinations, TooMuchWork };
    Outcome outcome = Complete;
    std::vector<Variant> variants;
    std::vector<StoppedPath> stops;
    // Combinations whose document would pass the merge's size limit, at
    // "#end control": the user gets a message instead of a document.
    std::vector<StoppedPath> tooLarge;
    // The sample answers of texts, amounts, dates and "KEY IN VALUE" options.
    std::vector<DecidingAnswer> samples;
    std::vector<Multiplier> multipliers;  // most answers first
    std::vector<std::size_t> neverAsked;  // lines of questions no path reaches
    std::size_t combinations = 0;
    std::size_t steps = 0;  // reader steps of every interview
    std::size_t bytes = 0;  // script bytes read and document bytes made
};

// The most combinations walked for a limit of variants: past it the walk stops
// even when the documents stay few, so that a script with many questions that
// change nothing cannot keep the checker busy for hours.
constexpr std::size_t combinationsPerVariant = 64;
// The work the walk does in all for each combination it may walk: so many
// steps of the reader and so many bytes of script read or document made.
// A script of thousands of nested questions, or of a huge template, stops at
// these in about a second however its combinations grow, and memory stays
// bounded by them too.
constexpr std::size_t stepsPerCombination = 16;
constexpr std::size_t bytesPerCombination = std::size_t{8} << 10;

// Runs the script's interview with the engine's own reader, store rules and
// merge once for every combination of the answers that decide something
// (yes/no, yes boxes, choices, check boxes); texts, amounts and dates get a
// visible sample answer. Stops past `limit` distinct documents. Each
// combination is an interview of its own.
VariantWalk walkVariants(const TextReader& script, std::size_t limit);

}  // namespace tavrel::check
