#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::formats {

// The Debian package whose LibreOffice makes the PDF files.
inline constexpr const char* converterPackage = "libreoffice-writer-nogui";

struct PdfConverter {
    std::string program;  // the soffice to run: a path, or a name looked up on PATH
    // The time one run may take: its start, then a little for each document.
    std::chrono::milliseconds startLimit{120000};
    std::chrono::milliseconds perDocument{5000};
};

// One file to convert: its name (with .docx or .odt) and its bytes.
struct ConversionInput {
    std::string name;
    std::string bytes;
};

// Converts every file in one LibreOffice run to PDF/A-2b, in a temporary
// folder of its own with a LibreOffice profile of its own (so runs at once
// never meet and the user's own settings stay untouched), removed afterwards.
// A run past its time is killed. The PDF files' bytes in the inputs' order,
// or nothing with the reason in `error`.
std::optional<std::vector<std::string>> convertToPdf(const PdfConverter& converter,
                                                     const std::vector<ConversionInput>& inputs, std::string& error);

// The full path of the converter, or nothing with a message naming the
// package to install.
std::optional<std::string> findConverter(const std::string& program, std::string& error);

}  // namespace tavrel::formats
