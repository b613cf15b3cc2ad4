// The chaos mode's damaged, huge and improper files.
#include "tools/standin/ChaosFiles.h"

#include <sys/stat.h>
#include <zlib.h>
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "sheets/SheetWriter.h"
#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

// Builds the damaged and improper files that the chaos mode names. The helpers write raw bytes,
// stream an all-black PNG through zlib, and draw a JPEG with Qt. MakeChaosFiles creates each file
// under the folder's chaos directory only when nothing is already at that path. It then records
// the sent path in Pictures or Sheets, or the local path in Failed when creation fails. Every
// sheet variant comes from one encoded demo pool sheet.
constexpr const char* kDevice = "/dev/zero";

// PNG fields are big-endian, so 30000 (0x7530) becomes 00 00 75 30.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A chunk is its data length, the four-letter type, the data, and a CRC computed over the type and
// the data only. That is why the CRC starts 4 bytes in and covers the data size plus 4.
void WriteChunk(std::ofstream& out, const char* type, const std::string& data) {
    std::string chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.append(type, 4);
    chunk += data;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    const uLong crc = crc32(crc32(0, nullptr, 0), typeAndData, static_cast<uInt>(data.size() + 4));
    PutBigEndian(chunk, static_cast<std::uint32_t>(crc));
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

// The result is the stream's state after the write, so it is false when the open or the write
// failed.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The gradient gives the JPEG real picture content: red is x modulo 256 and green is the row
// number, below 240. The image is encoded into memory at quality 90.
std::vector<std::uint8_t> SamplePhotoJpeg() {
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y, 128));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

bool WriteBlackPng(const std::string& path, int width, int height) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The fixed PNG file signature.
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no interlace
    WriteChunk(out, "IHDR", header);

    // Zero-initialising the stream leaves its allocator fields null, which tells zlib to use its
    // default allocators.
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return false;
    // Each row is its filter byte (none) and a black pixel a byte: all zeros.
    std::vector<Bytef> row(static_cast<std::size_t>(width) + 1, 0);
    // Each time deflate fills this 64 KB buffer, its contents become one IDAT chunk, so the whole
    // picture never sits in memory.
    std::array<Bytef, 64 * 1024> packed{};
    // The loop runs height + 1 times. For a height of 2, passes 0 and 1 each feed one zero row,
    // and pass 2 feeds nothing with Z_FINISH to flush what remains.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = packed.data();
            z.avail_out = static_cast<uInt>(packed.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const std::size_t made = packed.size() - z.avail_out;
            if (made > 0) {
                WriteChunk(out, "IDAT",
                           std::string(reinterpret_cast<const char*>(packed.data()), made));
            }
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // The empty IEND chunk closes the file.
    WriteChunk(out, "IEND", {});
    return static_cast<bool>(out);
}

ChaosFiles MakeChaosFiles(const DemoFolder& folder, int hugeSide) {
    ChaosFiles files;
    std::error_code ignored;
    // If the directory cannot be made, every write below fails and its path ends up in Failed.
    std::filesystem::create_directories(folder.LocalPath("chaos"), ignored);
    // Each file is made once and kept: the huge picture takes a moment to pack.
    const auto make = [&](const std::string& relative, std::vector<std::string>& list,
                          auto&& write) {
        const std::filesystem::path local = folder.LocalPath(relative);
        // symlink_status checks the path without following or opening it, so a kept FIFO or a
        // dangling link counts as present, and write is not called.
        if (std::filesystem::exists(std::filesystem::symlink_status(local)) || write(local)) {
            list.push_back(folder.SentPath(relative));
        } else {
            files.Failed.push_back(local.string());
        }
    };
    // create_directory returns false for a directory that already exists, but make never reaches
    // this lambda in that case.
    const auto folderAt = [](const std::filesystem::path& p) {
        std::error_code e;
        return std::filesystem::create_directory(p, e);
    };
    const auto fifoAt = [](const std::filesystem::path& p) {
        // Where the file system has no FIFOs this fails, and the path is listed in Failed.
        return ::mkfifo(p.c_str(), 0644) == 0;
    };

    const std::vector<std::uint8_t> jpeg = SamplePhotoJpeg();
    make("chaos/cut.jpg", files.Pictures, [&](const std::filesystem::path& p) {
        // Only the first half of the JPEG is written: 10 bytes would be cut to 5.
        return WriteBytes(p, {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)});
    });
    make("chaos/huge.png", files.Pictures, [hugeSide](const std::filesystem::path& p) {
        return WriteBlackPng(p.string(), hugeSide, hugeSide);
    });
    make("chaos/text.jpg", files.Pictures, [](const std::filesystem::path& p) {
        const std::string text = "This is not a picture.\n";
        return WriteBytes(p, {text.begin(), text.end()});
    });
    make("chaos/folder.jpg", files.Pictures, folderAt);
    make("chaos/fifo.bmp", files.Pictures, fifoAt);
    // These two are named without being created: one path never exists, and the device can be read
    // without end.
    files.Pictures.push_back(folder.SentPath("chaos/missing.jpg"));
    files.Pictures.push_back(kDevice);

    // Encoded once; the cut, noisy and huge sheets are all made from this one copy.
    const std::vector<std::uint8_t> sheet = EncodeScoreSheet(DemoPool("1"));
    make("chaos/cut.veks", files.Sheets, [&](const std::filesystem::path& p) {
        return WriteBytes(p, {sheet.begin(), sheet.begin() + static_cast<long>(sheet.size() / 2)});
    });
    make("chaos/noise.veks", files.Sheets, [&](const std::filesystem::path& p) {
        // The header stands; everything after it is noise, string counts and all.
        std::vector<std::uint8_t> noise = sheet;
        // A xorshift generator with a fixed seed, so the noise is the same each time the file is
        // made.
        std::uint32_t x = 2463534242u;
        // Bytes before offset 40 keep their encoded values.
        for (std::size_t i = 40; i < noise.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            noise[i] = static_cast<std::uint8_t>(x);
        }
        return WriteBytes(p, noise);
    });
    make("chaos/huge.veks", files.Sheets, [&](const std::filesystem::path& p) {
        // A good sheet with 2 MB of nothing after it.
        std::vector<std::uint8_t> huge = sheet;
        // Pads the encoded sheet with zeros to exactly kHugeSheetBytes.
        huge.resize(kHugeSheetBytes, 0);
        return WriteBytes(p, huge);
    });
    make("chaos/folder.veks", files.Sheets, folderAt);
    make("chaos/fifo.veks", files.Sheets, fifoAt);
    files.Sheets.push_back(folder.SentPath("chaos/missing.veks"));
    files.Sheets.push_back(kDevice);
    return files;
}

}  // namespace vek
