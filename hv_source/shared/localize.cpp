/*
 * Scans text left to right for language blocks: find_opener finds the next "{xx:" and
 * find_block_end its matching "}". localize copies the text before each block, keeps the block's
 * content only when xx is the wanted code, and resumes after the block. An opener with no closing
 * brace ends the scan, and the rest is copied as it stands.
 */
#include "shared/localize.h"

namespace hv1 {
namespace {

constexpr std::string::size_type npos = std::string::npos;

// An opener is "{" with ":" three characters on, e.g. "{en:".
std::string::size_type find_opener(const std::string& text, std::string::size_type from)
{
    for (auto p = text.find('{', from); p != npos; p = text.find('{', p + 1)) {
        // The size test comes before reading text[p + 3], so a "{" within three characters of the
        // end is never an opener.
        if (p + 3 < text.size() && text[p + 3] == ':')
            return p;
    }
    return npos;
}

// The "}" closing the block opened at p; nested braces inside it are kept.
std::string::size_type find_block_end(const std::string& text, std::string::size_type p)
{
    int depth = 0;
    for (auto q = p + 1; q < text.size(); ++q) {
        if (text[q] == '{') {
            ++depth;
        } else if (text[q] == '}') {
            if (depth == 0)
                return q;
            --depth;
        }
    }
    return npos;
}

} // namespace

std::string localize(language_id language, const std::string& text)
{
    // Every language other than German gets the English blocks.
    const char* const wanted = language == language_german ? "de" : "en";
    std::string result;
    std::string::size_type s = 0;
    for (;;) {
        const auto p = find_opener(text, s);
        const auto end = p == npos ? npos : find_block_end(text, p);
        if (end == npos) {
            result.append(text, s, npos);
            return result;
        }
        result.append(text, s, p - s);
        // Example: "a{de:b}c" for German gives p 1 and end 6, so the content from 5 of length 1 is
        // "b" and the result is "abc".
        if (text.compare(p + 1, 2, wanted) == 0)
            result.append(text, p + 4, end - (p + 4));
        s = end + 1;
    }
}

} // namespace hv1
