/*
 * Lays out and edits the text of the plug-in's own dialogs. wrap_text splits text at newlines and
 * has wrap_paragraph pack its words greedily into lines measured by width_of, with cut_word
 * splitting any word wider than a line. keysym_character maps an X11 keysym to the code point it
 * types. line_editor moves its caret by whole UTF-8 characters.
 */
#include "shared/linux/dialog_text.h"

#include <utility>

#include "shared/utf8.h"

namespace hv1 {

namespace {

// Cuts word into pieces that fit width, between characters; every piece holds
// at least one character.
void cut_word(std::string_view word, double width, const std::function<double(std::string_view)>& width_of,
              std::vector<std::string>& lines)
{
    while (!word.empty()) {
        // The first character is taken whatever its width, so each piece advances and the loop
        // ends even when width is narrower than one character.
        std::size_t fits = utf8_next(word, 0);
        while (fits < word.size()) {
            const std::size_t longer = utf8_next(word, fits);
            if (width_of(word.substr(0, longer)) > width)
                break;
            fits = longer;
        }
        lines.emplace_back(word.substr(0, fits));
        word.remove_prefix(fits);
    }
}

void wrap_paragraph(std::string_view paragraph, double width,
                    const std::function<double(std::string_view)>& width_of, std::vector<std::string>& lines)
{
    std::string line;
    std::size_t at = 0;
    bool any_word = false;
    while (at < paragraph.size()) {
        // Runs of spaces collapse: words are joined back with a single space.
        const std::size_t start = paragraph.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        std::size_t stop = paragraph.find(' ', start);
        if (stop == std::string_view::npos)
            stop = paragraph.size();
        const std::string_view word = paragraph.substr(start, stop - start);
        at = stop;
        any_word = true;

        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (width_of(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(std::exchange(line, {}));
        if (width_of(word) <= width) {
            line = std::string(word);
            continue;
        }
        cut_word(word, width, width_of, lines);
        // The last piece of a cut word goes on with the next words.
        line = lines.back();
        lines.pop_back();
    }
    // An empty or all-space paragraph still yields one empty line, so blank lines survive.
    if (!line.empty() || !any_word)
        lines.push_back(line);
}

} // namespace

std::vector<std::string> wrap_text(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& width_of)
{
    std::vector<std::string> lines;
    while (true) {
        const std::size_t stop = text.find('\n');
        std::string_view paragraph = text.substr(0, stop);
        // A CRLF line end leaves its "\r" off the paragraph.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        wrap_paragraph(paragraph, width, width_of, lines);
        // Text ending in "\n" gives a final empty paragraph, hence a final empty line.
        if (stop == std::string_view::npos)
            break;
        text.remove_prefix(stop + 1);
    }
    return lines;
}

std::uint32_t keysym_character(unsigned long keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return static_cast<std::uint32_t>(keysym);
    if ((keysym & 0xff000000UL) == 0x01000000UL) {
        const auto code_point = static_cast<std::uint32_t>(keysym & 0x00ffffffUL);
        // Example: keysym 0x010020AC gives U+20AC; control codes below 0x20 and values past
        // U+10FFFF give 0.
        return code_point >= 0x20 && code_point < 0x110000 ? code_point : 0;
    }
    return 0;
}

// The caret starts at the end of the initial text.
line_editor::line_editor(std::string text) : text_(std::move(text)), caret_(text_.size()) {}

void line_editor::insert(std::string_view utf8)
{
    text_.insert(caret_, utf8);
    caret_ += utf8.size();
}

void line_editor::erase_before()
{
    const std::size_t from = utf8_previous(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
}

void line_editor::erase_after()
{
    text_.erase(caret_, utf8_next(text_, caret_) - caret_);
}

void line_editor::left()
{
    caret_ = utf8_previous(text_, caret_);
}

void line_editor::right()
{
    caret_ = utf8_next(text_, caret_);
}

} // namespace hv1
