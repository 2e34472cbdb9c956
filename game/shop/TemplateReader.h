// The checked reader of the shop's token files: object templates and shop
// layouts. It knows the file it reads, so every refusal names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CTokenizer;

/// Reads one token file through a CTokenizer and refuses what cannot be
/// right before anything is made of it: a file that ends early, a count of
/// records that the tokens left cannot hold, a path that leaves the content
/// folder or does not fit a 512-character field. Each refusal throws an
/// Exception (source "TemplateReader") whose parameters name the file.
class TemplateReader {
public:
    /// Capacity, in characters with the terminator, of the path fields the
    /// read paths are copied into.
    static constexpr std::size_t kPathLength = 512;
    /// The largest magnitude NextFloat reads. The numbers of templates and
    /// layouts are places, offsets, scales and speeds on a 1024 by 768
    /// screen; kept this small, their sums stay well within an int's pixels
    /// wherever the drawing code converts them.
    static constexpr float kNumberLimit = 100000.0f;
    /// The largest pixel distance NextPixels reads.
    static constexpr int kPixelDistanceLimit = 100000;

    /// Reads and tokenizes the file (ANSI text, relative to the program
    /// folder). The file name itself must be a content path; a missing or
    /// unreadable file throws "Cannot read the file".
    explicit TemplateReader(std::u16string_view file);
    ~TemplateReader();
    TemplateReader(const TemplateReader&) = delete;
    TemplateReader& operator=(const TemplateReader&) = delete;

    /// The next token as a string, integer or float; throws "The file ends
    /// early" when no token is left, and for a float "Not a finite number"
    /// or "A number lies outside -100000 to 100000".
    std::u16string NextString();
    int NextInt();
    float NextFloat();
    /// The next token as a whole number of pixels added to a place (a
    /// footprint's edge, a depth bias, a shadow's offset) within
    /// -kPixelDistanceLimit to kPixelDistanceLimit; throws "A pixel distance
    /// lies outside -100000 to 100000" otherwise.
    int NextPixels();
    /// The next token as a content path shorter than kPathLength; throws
    /// "Not a content path" or "Path too long" otherwise.
    std::u16string NextPath();
    /// The next token as a count of records of tokensPerRecord tokens each:
    /// 0 or less reads as 0; a count whose records the tokens left cannot
    /// hold throws "Count exceeds the tokens left".
    int NextCount(int tokensPerRecord);
    /// The number of tokens not yet read.
    int GetTokensLeft() const;
    /// The file's name as given.
    const std::u16string& GetFile() const { return m_szFile; }
    /// Throws an Exception with description and the file's name (and the
    /// token number reached) as its parameters.
    [[noreturn]] void Fail(const char16_t* description) const;

    /// The largest game text file read whole (templates, layouts, level,
    /// tutorial, board and mission files, all a few kilobytes at most).
    static constexpr std::uint64_t kMaxFileSize = 1u << 20;
    /// Throws "The file is too large" (source "TemplateReader", naming the
    /// file) when the file holds more than kMaxFileSize bytes, before any
    /// reader reads it whole; a file that cannot be opened passes, for the
    /// reader's own error.
    static void CheckFileSize(std::u16string_view file);

    /// Throws the refusal of a path (Fail's texts) unless it is a content
    /// path shorter than kPathLength; file names the file it came from.
    static void CheckPath(std::u16string_view path, std::u16string_view file);

private:
    std::unique_ptr<CTokenizer> m_lpTokenizer;
    std::u16string m_szFile;
    int m_nTokensRead = 0;
};
