#include "text_compare.h"

#include <QChar>
#include <QString>
#include <array>

namespace TextCompare {

namespace {

// Decodes one code point of UTF-8 at `i`, advancing `i`. Malformed bytes decode as themselves so that
// damaged texts still compare deterministically.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b0;
    }
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

// The accent-free letter of a folded code point (é -> e), for the first level of the comparison.
char32_t base(char32_t c) {
    if (c < 0xC0)
        return c;
    static const std::array<char32_t, 0x250 - 0xC0> latin = [] {
        std::array<char32_t, 0x250 - 0xC0> t{};
        for (char32_t x = 0xC0; x < 0x250; ++x) {
            const QString d = QChar::decomposition(x);
            t[x - 0xC0] = (QChar::decompositionTag(x) == QChar::Canonical && !d.isEmpty()) ? d.at(0).unicode() : x;
        }
        return t;
    }();
    if (c < 0x250)
        return latin[c - 0xC0];
    if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString d = QChar::decomposition(c);
        if (!d.isEmpty() && !d.at(0).isSurrogate())
            return d.at(0).unicode();
    }
    return c;
}

inline char32_t foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c);
}

} // namespace

char32_t fold(char32_t c) {
    if (c < 0x80)
        return foldAscii(static_cast<unsigned char>(c));
    return QChar::toCaseFolded(c);
}

void foldUtf8(std::string_view text, std::u32string& out) {
    std::size_t i = 0;
    while (i < text.size())
        out.push_back(fold(decode(text, i)));
}

int compareUtf8(std::string_view a, std::string_view b) {
    // Identical bytes decide nothing; ASCII letters that differ only in case neither. Sorting compares
    // equal texts very often, so both are passed over quickly.
    std::size_t i = 0;
    const std::size_t n = std::min(a.size(), b.size());
    while (true) {
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n) {
            if (a.size() == b.size())
                return 0;
            return a.size() < b.size() ? -1 : 1;
        }
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            break;
        const char32_t fx = foldAscii(x), fy = foldAscii(y);
        if (fx != fy)
            return fx < fy ? -1 : 1;
        ++i;
    }
    // Back to the start of the character in which the texts differ.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    // The rest character by character: letters first without their accents, then, between texts equal so
    // far, the first accent that differs decides.
    int secondary = 0;
    std::size_t ia = i, ib = i;
    while (ia < a.size() && ib < b.size()) {
        const char32_t x = fold(decode(a, ia)), y = fold(decode(b, ib));
        if (x == y)
            continue;
        const char32_t bx = base(x), by = base(y);
        if (bx != by)
            return bx < by ? -1 : 1;
        if (secondary == 0)
            secondary = x < y ? -1 : 1;
    }
    if (ia < a.size())
        return 1;
    if (ib < b.size())
        return -1;
    return secondary;
}

LikePattern::LikePattern(std::string_view utf8Pattern) {
    std::u32string p;
    std::size_t i = 0;
    while (i < utf8Pattern.size())
        p.push_back(decode(utf8Pattern, i));
    for (std::size_t k = 0; k < p.size(); ++k) {
        Element e;
        switch (p[k]) {
        case U'*':
            e.kind = Kind::AnyRun;
            if (!m_elements.empty() && m_elements.back().kind == Kind::AnyRun)
                continue;
            break;
        case U'?':
            e.kind = Kind::AnyOne;
            break;
        case U'#':
            e.kind = Kind::Digit;
            break;
        case U'[': {
            std::size_t close = k + 1;
            // A "]" right after "[" or "[!" belongs to the set.
            if (close < p.size() && p[close] == U'!')
                ++close;
            if (close < p.size() && p[close] == U']')
                ++close;
            while (close < p.size() && p[close] != U']')
                ++close;
            if (close >= p.size()) {
                e.kind = Kind::Literal;
                e.ch = U'[';
                break;
            }
            e.kind = Kind::Set;
            std::size_t j = k + 1;
            if (p[j] == U'!' && j < close) {
                e.negated = true;
                ++j;
            }
            e.setBegin = m_ranges.size();
            while (j < close) {
                char32_t low = fold(p[j]);
                char32_t high = low;
                if (j + 2 < close && p[j + 1] == U'-') {
                    high = fold(p[j + 2]);
                    j += 3;
                } else {
                    ++j;
                }
                if (high < low)
                    std::swap(low, high);
                m_ranges.push_back({low, high});
            }
            e.setEnd = m_ranges.size();
            k = close;
            break;
        }
        default:
            e.kind = Kind::Literal;
            e.ch = fold(p[k]);
        }
        m_elements.push_back(e);
    }
}

bool LikePattern::matchOne(const Element& e, char32_t c) const {
    switch (e.kind) {
    case Kind::Literal:
        return e.ch == c;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::Set: {
        bool in = false;
        for (std::size_t r = e.setBegin; r < e.setEnd && !in; ++r)
            in = c >= m_ranges[r].low && c <= m_ranges[r].high;
        return in != e.negated;
    }
    case Kind::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(std::string_view utf8Text) const {
    // Over the UTF-8 text as it is, folding each character when it is compared; the last "*" is the
    // only point to go back to, which is enough for patterns whose other elements match one character.
    auto next = [&](std::size_t& i) -> char32_t {
        const auto byte = static_cast<unsigned char>(utf8Text[i]);
        if (byte < 0x80) {
            ++i;
            return foldAscii(byte);
        }
        return fold(decode(utf8Text, i));
    };
    const std::size_t m = m_elements.size();
    const std::size_t n = utf8Text.size();
    // After a "*" followed by an ASCII letter or sign, the run can be passed over quickly up to the next
    // place where that character stands (either case); any other character stops the skip.
    auto skipAhead = [&](std::size_t from, std::size_t element) {
        if (element >= m || m_elements[element].kind != Kind::Literal || m_elements[element].ch >= 0x80)
            return from;
        const auto lower = static_cast<unsigned char>(m_elements[element].ch);
        const unsigned char upper = (lower >= 'a' && lower <= 'z') ? lower - 32 : lower;
        while (from < n) {
            const auto byte = static_cast<unsigned char>(utf8Text[from]);
            if (byte == lower || byte == upper || byte >= 0x80)
                break;
            ++from;
        }
        return from;
    };
    std::size_t p = 0, i = 0;
    std::size_t starP = m, starI = 0;
    while (i < n) {
        if (p < m && m_elements[p].kind == Kind::AnyRun) {
            starP = p++;
            starI = i = skipAhead(i, p);
            continue;
        }
        std::size_t after = i;
        const char32_t c = next(after);
        if (p < m && matchOne(m_elements[p], c)) {
            ++p;
            i = after;
        } else if (starP != m) {
            p = starP + 1;
            next(starI);
            starI = i = skipAhead(starI, p);
        } else {
            return false;
        }
    }
    while (p < m && m_elements[p].kind == Kind::AnyRun)
        ++p;
    return p == m;
}

} // namespace TextCompare
