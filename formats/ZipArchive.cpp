/*
 * Reads and writes zip archives in memory through libzip. ZipReader::open checks the entry count,
 * names and stated sizes before a reader exists; find then turns a name into an index, and read
 * unpacks that entry under a limit of its own. ZipWriter collects entries by add, or by copy from
 * a reader, and finish closes the archive and hands out its bytes. A failed add or copy sticks in
 * the writer, so a caller may test finish alone.
 */
#include "formats/ZipArchive.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tavrel::formats {

namespace {

// A name that an unpacking tool would place outside its folder.
bool leadsOutside(std::string_view name)
{
    // The colon test catches drive names such as "C:x", and refuses "a:b" along with them.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\\') != std::string_view::npos ||
        (name.size() > 1 && name[1] == ':'))
        return true;
    // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// Every entry we write carries the same time, so one document gives one file.
constexpr std::time_t fixedEntryTime = 946684800;  // 2000-01-01

}  // namespace

std::optional<ZipReader> ZipReader::open(std::string_view bytes, std::string& error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the bytes; it reads them in place, which is why they must
    // outlive the reader.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    // On success the archive takes over the source; on failure it is still ours and is freed
    // below.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    zip_error_fini(&zipError);
    if (!archive) {
        if (source)
            zip_source_free(source);
        error = "it is not a zip archive";
        return std::nullopt;
    }
    // Checked before the loop, so a huge directory is turned away without its names being
    // gathered.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<std::size_t>(count) > zipLimit::entries) {
        zip_discard(archive);
        error = "it holds more than " + std::to_string(zipLimit::entries) + " entries";
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::size_t unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // The size field means something only when its flag is set, so an entry without one is
        // refused, not counted as zero.
        if (!name || zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            zip_discard(archive);
            error = "its entry " + std::to_string(i + 1) + " cannot be read";
            return std::nullopt;
        }
        if (leadsOutside(name)) {
            error = std::string("its entry \"") + name + "\" is named outside the archive";  // before the name goes
            zip_discard(archive);
            return std::nullopt;
        }
        // `unpacked` never exceeds the limit, so this subtraction cannot wrap, whereas adding a
        // huge stated size could. With 60 MiB counted, a 5 MiB entry is refused because only 4 MiB
        // remain.
        if (stat.size > zipLimit::unpackedTotal - unpacked) {
            zip_discard(archive);
            error = "its entries unpack to more than " + std::to_string(zipLimit::unpackedTotal >> 20) + " MiB";
            return std::nullopt;
        }
        unpacked += stat.size;
        names.emplace_back(name);
    }
    // Each entry has added exactly one name, so a position in `names` is also libzip's index.
    return ZipReader(archive, std::move(names));
}

ZipReader::ZipReader(ZipReader&& other) noexcept : archive_(other.archive_), names_(std::move(other.names_))
{
    // Leaves one owner, or both destructors would discard the same archive.
    other.archive_ = nullptr;
}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept
{
    // After the swap the old archive belongs to `other`, whose destructor discards it.
    std::swap(archive_, other.archive_);
    std::swap(names_, other.names_);
    return *this;
}

ZipReader::~ZipReader()
{
    if (archive_)
        zip_discard(archive_);
}

std::optional<std::size_t> ZipReader::find(std::string_view name) const
{
    // An exact, case-sensitive match; if a name occurs twice, the first wins.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name)
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> ZipReader::read(std::size_t index, std::string& error) const
{
    // The index is not checked here: it must come from find or be below entryCount.
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) {
        error = "its entry " + names_[index] + " cannot be unpacked";
        return std::nullopt;
    }
    // Read past the limit by one byte, so a directory that understates an
    // entry's size cannot make us take more.
    std::string bytes;
    char chunk[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, chunk, sizeof chunk)) > 0) {
        // Tested before the append, so `bytes` never grows past the limit.
        if (bytes.size() + static_cast<std::size_t>(got) > zipLimit::part) {
            zip_fclose(file);
            error = "its entry " + names_[index] + " is larger than " + std::to_string(zipLimit::part >> 20) + " MiB";
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    // The loop ends on 0 at the end of the data and on a negative number for an error; in the
    // second case the part already unpacked is dropped.
    if (got < 0) {
        error = "its entry " + names_[index] + " is damaged";
        return std::nullopt;
    }
    return bytes;
}

ZipWriter::ZipWriter()
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (buffer_) {
        // Kept past zip_close, which would free it, so the bytes can be read.
        zip_source_keep(buffer_);
        archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &zipError);
    }
    zip_error_fini(&zipError);
    // With no archive, every later add, copy and finish gives up at once.
    failed_ = !archive_;
}

ZipWriter::~ZipWriter()
{
    // Discarding comes first, while the buffer it writes to is still held. After finish only the
    // buffer is left to free.
    if (archive_)
        zip_discard(archive_);
    if (buffer_)
        zip_source_free(buffer_);
}

bool ZipWriter::add(const std::string& name, std::string_view bytes, Packing packing)
{
    if (failed_)
        return false;
    // The data is copied now (libzip reads a source only at zip_close); an
    // empty entry has none, which libzip would not free.
    void* copy = nullptr;
    if (!bytes.empty()) {
        // malloc, not new, because libzip releases the copy with free.
        if (!(copy = std::malloc(bytes.size())))
            return !(failed_ = true);
        std::memcpy(copy, bytes.data(), bytes.size());
    }
    zip_source_t* source = zip_source_buffer(archive_, copy, bytes.size(), copy ? 1 : 0);
    if (!source) {
        // The source was not made, so the copy still belongs to us; free accepts the null of an
        // empty entry.
        std::free(copy);
        return !(failed_ = true);
    }
    // The archive owns the source only if this succeeds. Without the overwrite flag a name already
    // present is an error, so a duplicate fails the whole writer.
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return !(failed_ = true);
    }
    // The fastest deflate: these parts are small and a batch makes thousands.
    failed_ = zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                                       packing == Packing::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                       packing == Packing::stored ? 0 : 1) != 0 ||
              zip_file_set_mtime(archive_, static_cast<zip_uint64_t>(index), fixedEntryTime, 0) != 0;
    return !failed_;
}

bool ZipWriter::copy(const ZipReader& from, std::size_t index)
{
    if (failed_)
        return false;
    // Start 0 and length -1 mean the whole entry. The data is fetched from the reader only when
    // finish closes the archive.
    zip_source_t* source = zip_source_zip(archive_, from.handle(), index, ZIP_FL_COMPRESSED, 0, -1);
    if (!source)
        return !(failed_ = true);
    if (zip_file_add(archive_, from.nameAt(index).c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return !(failed_ = true);
    }
    return true;
}

std::optional<std::string> ZipWriter::finish()
{
    if (failed_)
        return std::nullopt;
    zip_t* archive = archive_;
    // Cleared first, because zip_close frees the archive on success and the discard below does so
    // on failure; the destructor must not touch it again. Nothing can be added afterwards.
    archive_ = nullptr;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return std::nullopt;
    }
    zip_stat_t stat;
    // The closed archive now lies in the kept buffer, which has to be opened like any source
    // before it can be read.
    if (zip_source_open(buffer_) != 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (zip_source_stat(buffer_, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        std::string data(stat.size, '\0');
        // A short read leaves `bytes` empty, so a truncated archive is not handed out.
        if (zip_source_read(buffer_, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
            bytes = std::move(data);
    }
    zip_source_close(buffer_);
    return bytes;
}

}  // namespace tavrel::formats
