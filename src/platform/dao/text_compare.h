#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text comparison as the original engine does it: letters without regard to case (for every script Qt
// knows, not only ASCII), accents deciding only between texts that are otherwise equal.
namespace TextCompare {

// The case-folded code point.
char32_t fold(char32_t c);
// Appends the folded code points of UTF-8 `text` to `out`.
void foldUtf8(std::string_view text, std::u32string& out);

// <0, 0, >0 like memcmp; the order of `order by` on texts and of the comparisons in conditions.
int compareUtf8(std::string_view a, std::string_view b);

// A Jet `like` pattern compiled once and matched against many values: * any run, ? one character,
// # one digit, [a-c] a set or range, [!a] its complement. An unterminated "[" stands for itself.
class LikePattern {
public:
    explicit LikePattern(std::string_view utf8Pattern);
    bool matches(std::string_view utf8Text) const;

private:
    enum class Kind { Literal, AnyOne, Digit, AnyRun, Set };
    struct Range {
        char32_t low, high;
    };
    struct Element {
        Kind kind = Kind::Literal;
        char32_t ch = 0;          // Literal (folded)
        std::size_t setBegin = 0; // Set: its ranges in m_ranges
        std::size_t setEnd = 0;
        bool negated = false;
    };
    bool matchOne(const Element& e, char32_t c) const;

    std::vector<Element> m_elements;
    std::vector<Range> m_ranges;
};

} // namespace TextCompare
