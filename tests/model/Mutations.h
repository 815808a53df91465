/*
 * Makes randomly damaged copies of text or binary data and records what a reader does with them.
 * Mutator applies one damage per call, drawn from its seeded generator, so repeating a case takes
 * the same seed and the same calls before it. While a Reading object lives, one shared Watch holds
 * the input, the reader's name and the case number. In an address sanitizer build the allocation
 * hook adds sizes to that Watch and the death callback prints its input; in other builds the sizes
 * stay 0.
 */
#pragma once
// Deterministic damage for reader robustness tests: every damaged copy of a
// valid file comes from a fixed-seed generator, so a failure names a case
// number that reproduces on every run and every machine (std::mt19937 output
// is fixed by the standard; the distributions are not, so none is used).
//
// In a sanitizer build a watcher also prints the input being read when the
// sanitizer stops the program, and measures what the reader allocates.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call, even
// behind a defined() check on the same line.
#define TARVEL_TEST_ASAN 1
#endif
#endif

#ifdef TARVEL_TEST_ASAN
#include <sanitizer/common_interface_defs.h>
// Not in every compiler's headers; always in the runtime.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace mutations {

// The input being read and what the reader allocated while reading it.
struct Watch {
    const char* reader = "";
    const std::string* input = nullptr;
    long long caseNumber = -1;
    // The hooks see allocations of the whole program, so they count only while this is set.
    bool active = false;
    std::size_t largest = 0;
    // Sum of the sizes requested; frees are not subtracted, so it can exceed what was in use at
    // one time.
    std::size_t total = 0;
};

inline Watch& CurrentWatch()
{
    static Watch watch;
    return watch;
}

#ifdef TARVEL_TEST_ASAN
// Runs as part of an allocation, so it must not allocate memory itself or it would be called again
// from within.
inline void OnAllocation(const volatile void*, std::size_t size)
{
    Watch& w = CurrentWatch();
    if (!w.active) return;
    if (size > w.largest) w.largest = size;
    w.total += size;
}

inline void OnFree(const volatile void*) {}

inline void OnSanitizerDeath()
{
    const Watch& w = CurrentWatch();
    if (!w.input) return;
    std::fprintf(stderr, "\n==== reader %s, case %lld, input (%zu bytes) ====\n", w.reader, w.caseNumber,
                 w.input->size());
    // Written by length, since damaged input can hold zero bytes.
    std::fwrite(w.input->data(), 1, w.input->size(), stderr);
    std::fprintf(stderr, "\n==== end of input ====\n");
}
#endif

inline void InstallWatch()
{
#ifdef TARVEL_TEST_ASAN
    // A static runs its initialiser once, so the hooks are installed a single time however many
    // Readings are made.
    static const bool installed = [] {
        __sanitizer_set_death_callback(OnSanitizerDeath);
        __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
        return true;
    }();
    (void)installed;
#endif
}

// Marks the input as being read for its lifetime.
class Reading {
public:
    // Stores the addresses of input and reader, so both must outlive this object; a temporary
    // string would not. The counters are cleared before active is set. Readings must not overlap:
    // the Watch is shared, and the first to end would clear the other's input.
    Reading(const char* reader, const std::string& input, long long caseNumber)
    {
        InstallWatch();
        Watch& w = CurrentWatch();
        w.reader = reader;
        w.input = &input;
        w.caseNumber = caseNumber;
        w.largest = 0;
        w.total = 0;
        w.active = true;
    }
    ~Reading()
    {
        Watch& w = CurrentWatch();
        w.active = false;
        w.input = nullptr;
    }
    // A copy's destructor would end the watch while the original is still reading.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    std::size_t Largest() const { return CurrentWatch().largest; }
    std::size_t Total() const { return CurrentWatch().total; }
};

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng(seed) {}

    // Gives 0 to n - 1, and 0 for n = 0 without drawing a number.
    std::uint32_t Below(std::uint32_t n) { return n ? static_cast<std::uint32_t>(rng() % n) : 0; }

    // The byte offsets where lines start.
    static std::vector<std::size_t> LineStarts(const std::string& text)
    {
        std::vector<std::size_t> starts{0};
        // A line end at the very end of the text starts no further line: "a\nb\n" gives 0 and 2.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' && i + 1 < text.size()) starts.push_back(i + 1);
        return starts;
    }

    static std::string WithoutLine(const std::string& text, std::size_t line)
    {
        const auto starts = LineStarts(text);
        if (line >= starts.size()) return text;
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
        return text.substr(0, starts[line]) + text.substr(end);
    }

    static std::string WithLineTwice(const std::string& text, std::size_t line)
    {
        const auto starts = LineStarts(text);
        if (line >= starts.size()) return text;
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
        std::string copy = text.substr(starts[line], end - starts[line]);
        if (copy.empty() || copy.back() != '\n') copy += '\n';
        return text.substr(0, end) + (end == text.size() && text.back() != '\n' ? "\n" : "") + copy +
               text.substr(end);
    }

    // One random damage of a text file.
    std::string MutateText(const std::string& text)
    {
        static const char* const numbers[] = {"0", "-1", "1", "2", "-2147483648", "2147483647", "4294967295",
                                              "2147483648", "99999999999999999999", "-99999", "1000000", "1000",
                                              "65535", "-0", "27", "28", "12", "13"};
        static const char* const words[] = {"Begin", "End", "X", "nan", "inf", "-", "+", "\t", "\r\n", "\r",
                                            "\n", "", " ", "0x10", "1e9", "-1 -1", "G", "D.", "KG", "Russian",
                                            "\x80\xff", "|", "..", "/etc/passwd", "maps", "\n0\n"};
        // The result can equal the input, for instance when the empty word is inserted or a byte
        // is replaced by itself, so a reader may rightly accept it.
        std::string s = text;
        if (s.empty()) return std::string(1, static_cast<char>(Below(256)));
        const auto starts = LineStarts(s);
        switch (Below(10)) {
        case 0: {  // flip one bit
            s[Below(static_cast<std::uint32_t>(s.size()))] ^= static_cast<char>(1u << Below(8));
            break;
        }
        case 1: {  // any byte
            // Since C++17 the right side of an assignment is evaluated first, so the value is
            // drawn before the position and a seed gives the same case with different compilers.
            s[Below(static_cast<std::uint32_t>(s.size()))] = static_cast<char>(Below(256));
            break;
        }
        case 2:  // cut anywhere
            // The new length is below the old one, so at least one byte goes; nothing may be left.
            s.resize(Below(static_cast<std::uint32_t>(s.size())));
            break;
        case 3:
            s = WithoutLine(s, Below(static_cast<std::uint32_t>(starts.size())));
            break;
        case 4:
            s = WithLineTwice(s, Below(static_cast<std::uint32_t>(starts.size())));
            break;
        case 5:
        case 6:
        case 7: {  // a number replaced
            std::vector<std::pair<std::size_t, std::size_t>> spans;
            for (std::size_t i = 0; i < s.size();) {
                // A minus belongs to a number only when a digit follows, and dots after the first
                // digit are taken along: "3-4.5x" gives the spans "3" and "-4.5". The cast is
                // needed because isdigit is undefined for most negative values.
                if (std::isdigit(static_cast<unsigned char>(s[i])) ||
                    (s[i] == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
                    std::size_t j = i + 1;
                    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
                    spans.emplace_back(i, j - i);
                    i = j;
                } else {
                    ++i;
                }
            }
            if (spans.empty()) break;
            const auto span = spans[Below(static_cast<std::uint32_t>(spans.size()))];
            s.replace(span.first, span.second, numbers[Below(sizeof numbers / sizeof *numbers)]);
            break;
        }
        case 8: {  // a word inserted
            const std::size_t at = Below(static_cast<std::uint32_t>(s.size() + 1));
            s.insert(at, words[Below(sizeof words / sizeof *words)]);
            break;
        }
        default: {  // two lines swapped
            if (starts.size() < 2) break;
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < starts.size(); ++i) {
                const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : s.size();
                lines.push_back(s.substr(starts[i], end - starts[i]));
            }
            // The last line may be moved up, and without a line end it would merge with the line
            // after it.
            if (!lines.back().empty() && lines.back().back() != '\n') lines.back() += '\n';
            // The language does not fix which draw comes first, but swapping gives the same lines
            // either way. Equal draws swap nothing.
            std::swap(lines[Below(static_cast<std::uint32_t>(lines.size()))],
                      lines[Below(static_cast<std::uint32_t>(lines.size()))]);
            s.clear();
            for (const auto& l : lines) s += l;
            break;
        }
        }
        return s;
    }

    // One random damage of a binary file: bytes, cuts, and 16/32-bit fields
    // set to extreme values.
    std::string MutateBinary(const std::string& data)
    {
        static const std::uint32_t values[] = {0, 1, 2, 3, 4, 8, 12, 16, 24, 32, 40, 52, 56, 108, 124,
                                               0xFFFF, 0x7FFF, 0x8000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu,
                                               16384, 16385, 65536, 1u << 20, 1u << 28};
        std::string s = data;
        if (s.empty()) return std::string(1, static_cast<char>(Below(256)));
        switch (Below(5)) {
        case 0:
            s[Below(static_cast<std::uint32_t>(s.size()))] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:
            s[Below(static_cast<std::uint32_t>(s.size()))] = static_cast<char>(Below(256));
            break;
        case 2:
            s.resize(Below(static_cast<std::uint32_t>(s.size())));
            break;
        default: {
            // The headers are where a reader takes its sizes: aim there mostly.
            const std::uint32_t limit = static_cast<std::uint32_t>(s.size() < 70 ? s.size() : 70);
            const std::size_t at = Below(limit);
            const std::uint32_t v = values[Below(sizeof values / sizeof *values)];
            const int width = Below(2) ? 4 : 2;
            // Bytes go in low end first and stop at the end of the data: 0x8000 as 4 bytes is 00
            // 80 00 00. With 2 bytes the upper half is lost, so 65536 writes 0.
            for (int i = 0; i < width && at + i < s.size(); ++i) s[at + i] = static_cast<char>(v >> (8 * i));
            break;
        }
        }
        return s;
    }

private:
    std::mt19937 rng;
};

}  // namespace mutations
