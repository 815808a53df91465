#pragma once
// The program's own text type: one owned heap block of NUL-terminated 8-bit
// text, never null. Every change builds a new block of exactly length + 1 bytes.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

class String {
public:
    String();
    explicit String(const char* text);
    explicit String(std::string_view text);
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other) { return AssignString(other); }
    String& operator=(String&& other) noexcept;
    ~String();

    static String StringFromText(const char* text) { return String(text); }
    static String CopyString(const String& other) { return String(other); }
    // Takes the text written into an in-memory stream up to its first NUL and
    // empties the stream.
    static String StringFromStream(std::ostringstream& stream);

    String& AssignText(const char* text);
    String& AssignString(const String& other);
    String& AppendText(const char* text);
    String& AppendString(const String& other);
    std::size_t StringLength() const;

    // One line up to the delimiter (not stored); at most 1023 characters, the
    // rest stays in the stream. A carriage return before a newline delimiter is
    // part of the line end.
    std::istream& ReadLine(std::istream& stream, char delimiter = '\n');
    // One blank-delimited word of at most 1023 characters.
    std::istream& ReadWord(std::istream& stream);
    std::ostream& WriteString(std::ostream& stream) const;
    std::ostream& WriteLine(std::ostream& stream, char c = '\n') const;

    bool StringsEqual(const String& other) const;
    bool StringsDiffer(const String& other) const { return !StringsEqual(other); }
    bool StringEqualsText(const char* text) const;
    bool StringDiffersFromText(const char* text) const { return !StringEqualsText(text); }

    const char* Text() const { return block; }
    char* MutableText() { return block; }  // single characters may be replaced in place
    std::string_view View() const { return std::string_view(block); }
    std::string Std() const { return std::string(block); }
    bool Empty() const { return block[0] == '\0'; }

    bool operator==(const String& other) const { return StringsEqual(other); }
    bool operator==(const char* text) const { return StringEqualsText(text); }

private:
    char* block;
};

String ConcatTexts(const char* a, const char* b);
String ConcatStrings(const String& a, const String& b);
String ConcatTextString(const char* a, const String& b);
String ConcatStringText(const String& a, const char* b);

std::ostream& operator<<(std::ostream& stream, const String& s);
