#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace tavrel::formats {

// A letterhead is read from memory and never extracted: these bound what one
// may make us hold, whatever its directory says (a zip bomb meets them).
namespace zipLimit {
inline constexpr std::size_t entries = 2000;
inline constexpr std::size_t unpackedTotal = std::size_t{64} << 20;  // what its entries say they unpack to
inline constexpr std::size_t part = std::size_t{16} << 20;           // one XML part we read and change
}  // namespace zipLimit

// A zip archive held in memory, read through libzip. Entry names that would
// lead out of an archive ("../", "/etc") are refused when it opens, as are
// archives past the limits above.
class ZipReader {
public:
    // Nothing, with a few words why in `error`, when the bytes are no zip
    // archive or break a limit. The bytes must outlive the reader.
    static std::optional<ZipReader> open(std::string_view bytes, std::string& error);

    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    std::size_t entryCount() const { return names_.size(); }
    const std::string& nameAt(std::size_t index) const { return names_[index]; }
    std::optional<std::size_t> find(std::string_view name) const;
    // An entry's unpacked bytes, at most zipLimit::part of them; nothing when
    // it is larger or its data is damaged.
    std::optional<std::string> read(std::size_t index, std::string& error) const;

    zip* handle() const { return archive_; }

private:
    ZipReader(zip* archive, std::vector<std::string> names) : archive_(archive), names_(std::move(names)) {}
    zip* archive_ = nullptr;
    std::vector<std::string> names_;
};

// Builds a new zip archive in memory, entry by entry, in the order added.
class ZipWriter {
public:
    ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    enum class Packing { stored, deflated };
    // The bytes are copied when added.
    bool add(const std::string& name, std::string_view bytes, Packing packing = Packing::deflated);
    // Copies an entry of another archive as it is packed there, without
    // unpacking it; the reader must stay open until finish().
    bool copy(const ZipReader& from, std::size_t index);
    // The archive's bytes, or nothing when libzip failed at any step.
    std::optional<std::string> finish();

private:
    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
    bool failed_ = false;
};

}  // namespace tavrel::formats
