#pragma once

#include "tools/tavrel-check/VariantWalk.h"

#include <string>

namespace tavrel::check {

// The texts the variant walk is shown in; `script` is the name the lines give.
class VariantReport {
public:
    VariantReport(const VariantWalk& walk, std::string script) : walk_(walk), script_(std::move(script)) {}

    // variant-001.txt and so on; wider numbers when there are more than 999.
    std::string fileName(std::size_t index) const;
    // One variant: the answers that give it, the samples, then the document.
    std::string variantFile(std::size_t index) const;
    // Every variant with its answers, the paths that stop, the questions never asked.
    std::string index() const;
    // Why the walk stopped early, and the questions that multiply the variants.
    std::string limitMessage(std::size_t limit) const;

private:
    std::string samples() const;

    const VariantWalk& walk_;
    std::string script_;
};

std::string combinationText(const Combination& combination);

}  // namespace tavrel::check
