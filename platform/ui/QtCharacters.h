#pragma once

// Characters (platform/Charset.h) and Qt's strings, for the window layer and
// the Qt tools. Header-only, so that a Qt tool needs no more of the window
// layer than this.

#include <QList>
#include <QString>

#include <string_view>

#include "platform/Charset.h"

namespace tavrel::ui {

inline QString fromCharacters(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

inline Characters toCharacters(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    return Characters(codes.begin(), codes.end());
}

}  // namespace tavrel::ui
