/*
 * Keeps one interview's answers in a growing row of slots and picks names out of comma-separated
 * lists. The setters fill the open slot at answerCount_ in any order, and it becomes an answer
 * once advanceSlot or appendAnswer raises the count. Searches stop at the count, so a half-filled
 * slot stays unseen.
 */
#include "engine/AnswerTable.h"

#include <algorithm>

namespace tavrel {

void AnswerTable::resetAnswers()
{
    slots_.assign(initialSlots, AnswerEntry{});
    answerCount_ = 0;
}

void AnswerTable::releaseAnswers()
{
    slots_.clear();
    slots_.shrink_to_fit();
    answerCount_ = 0;
}

AnswerEntry& AnswerTable::nextSlot()
{
    const auto index = static_cast<std::size_t>(answerCount_);
    // A full table of 100 grows to 200; after releaseAnswers, doubling 0 would give no room, so
    // the minimum applies. Growth invalidates earlier references and pointers to entries.
    if (index >= slots_.size())
        slots_.resize(std::max(initialSlots, slots_.size() * 2));
    return slots_[index];
}

void AnswerTable::appendAnswer(std::string_view name, std::string_view prompt, std::string_view value)
{
    AnswerEntry& entry = nextSlot();
    entry.name = name;
    entry.prompt = prompt;
    entry.value = value;
    ++answerCount_;
}

void AnswerTable::setSlotPrompt(std::string_view prompt) { nextSlot().prompt = prompt; }
void AnswerTable::setSlotName(std::string_view name) { nextSlot().name = name; }
void AnswerTable::setSlotValue(std::string_view value) { nextSlot().value = value; }

void AnswerTable::advanceSlot()
{
    // Makes sure the slot exists even if nothing was written to it, since searches will read it.
    nextSlot();
    ++answerCount_;
}

const AnswerEntry* AnswerTable::findAnswer(std::string_view name) const
{
    for (int i = 0; i < answerCount_; ++i)
        if (slot(i).name == name)
            return &slot(i);
    return nullptr;
}

bool AnswerTable::anyNameInText(std::string_view text) const
{
    for (int i = 0; i < answerCount_; ++i) {
        const std::string_view name = slot(i).name;
        // An empty name would be found in any text.
        if (!name.empty() && text.find(name) != std::string_view::npos)
            return true;
    }
    return false;
}

std::vector<std::string_view> choiceNames(std::string_view list)
{
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // The views point into the list, which must outlive them.
        if (comma != 0)
            names.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return names;
}

std::string choiceName(std::string_view list, int n)
{
    const std::vector<std::string_view> names = choiceNames(list);
    // For "#A,,^B", n = 2 gives "#B" and n = 3 gives an empty string.
    if (n < 1 || static_cast<std::size_t>(n) > names.size())
        return {};
    AnswerEntry::Name name(names[static_cast<std::size_t>(n - 1)]);
    if (name[0] == '^')
        name.setAt(0, '#');
    return name.str();
}

}  // namespace tavrel
