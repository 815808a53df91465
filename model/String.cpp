/*
 * Keeps each string in one heap block whose size is not stored, so length, comparison and output
 * stop at the first NUL. The NewBlock helpers make the copies behind the constructors and
 * AssignText, and ReadLine and ReadWord store their result through AssignText. A replacement block
 * is filled before the old one is deleted, which lets a string be assigned or extended from its
 * own text.
 */
#include "model/String.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "model/SharedServices.h"

namespace {

char* NewBlock(const char* text, std::size_t length)
{
    char* block = new char[length + 1];
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (length) std::memcpy(block, text, length);
    block[length] = '\0';
    return block;
}

char* NewBlock(const char* text) { return NewBlock(text ? text : "", text ? std::strlen(text) : 0); }

}  // namespace

String::String() : block(NewBlock("", 0)) {}
String::String(const char* text) : block(NewBlock(text)) {}
// Stopping at an embedded NUL keeps block size and strlen in step: a five-byte view of "ab", NUL,
// "cd" gives two characters in a three-byte block.
String::String(std::string_view text)
    : block(NewBlock(text.data(), strnlen(text.data(), text.size())))
{
}
String::String(const String& other) : block(NewBlock(other.block)) {}
// The source receives an empty block of its own, so it still holds valid text and the two
// destructors never delete the same block.
String::String(String&& other) noexcept : block(other.block) { other.block = NewBlock("", 0); }

String& String::operator=(String&& other) noexcept
{
    if (this != &other) std::swap(block, other.block);
    return *this;
}

String::~String() { delete[] block; }

String String::StringFromStream(std::ostringstream& stream)
{
    std::string text = stream.str();
    String result(text.c_str());
    // Replacing the buffer leaves the state flags as they were, so clear is needed as well.
    stream.str(std::string());
    stream.clear();
    return result;
}

String& String::AssignText(const char* text)
{
    char* fresh = NewBlock(text);  // copied first: the text may be part of our own block
    delete[] block;
    block = fresh;
    return *this;
}

String& String::AssignString(const String& other)
{
    if (other.block == block) return *this;
    return AssignText(other.block);
}

String& String::AppendText(const char* text)
{
    if (!text) return *this;
    std::size_t a = std::strlen(block);
    std::size_t b = std::strlen(text);
    char* fresh = new char[a + b + 1];
    std::memcpy(fresh, block, a);
    std::memcpy(fresh + a, text, b);
    fresh[a + b] = '\0';
    delete[] block;
    block = fresh;
    return *this;
}

String& String::AppendString(const String& other) { return AppendText(other.block); }

std::size_t String::StringLength() const { return std::strlen(block); }

std::istream& String::ReadLine(std::istream& stream, char delimiter)
{
    constexpr std::size_t maxChars = 1023;
    std::string line;
    // The true argument keeps leading blanks, which would otherwise be skipped.
    std::istream::sentry sentry(stream, true);
    if (!sentry) {
        AssignText("");
        return stream;
    }
    std::streambuf* buf = stream.rdbuf();
    std::ios_base::iostate state = std::ios_base::goodbit;
    bool extracted = false;
    const int delim = std::char_traits<char>::to_int_type(delimiter);
    for (;;) {
        int c = buf->sgetc();
        if (c == std::char_traits<char>::eof()) {
            state |= std::ios_base::eofbit;
            break;
        }
        // The limit is tested before the delimiter, so after exactly 1023 characters the delimiter
        // stays in the stream for the next read.
        if (line.size() == maxChars) break;
        if (c == delim) {
            buf->sbumpc();
            extracted = true;
            break;
        }
        // With a newline delimiter, "A\r\n" yields "A" while "A\rB" keeps its carriage return; one
        // at the very end of the stream is dropped.
        if (c == '\r' && delimiter == '\n') {
            buf->sbumpc();
            extracted = true;
            int n = buf->sgetc();
            if (n == delim) {
                buf->sbumpc();
                break;
            }
            if (n == std::char_traits<char>::eof()) {
                state |= std::ios_base::eofbit;
                break;
            }
            line.push_back('\r');
            continue;
        }
        line.push_back(static_cast<char>(c));
        buf->sbumpc();
        extracted = true;
    }
    // A blank line consumes its delimiter and so succeeds; a call that takes nothing from the
    // stream fails.
    if (!extracted) state |= std::ios_base::failbit;
    AssignText(line.c_str());
    // Set last because setstate throws if the stream has exceptions enabled for these bits; the
    // text is stored by then.
    stream.setstate(state);
    return stream;
}

std::istream& String::ReadWord(std::istream& stream)
{
    char word[1024];
    word[0] = '\0';
    SetStreamWidth(stream, 1024);
    stream >> word;
    if (!stream) word[0] = '\0';
    AssignText(word);
    return stream;
}

std::ostream& String::WriteString(std::ostream& stream) const { return stream << block; }

std::ostream& String::WriteLine(std::ostream& stream, char c) const { return stream << block << c; }

bool String::StringsEqual(const String& other) const { return std::strcmp(block, other.block) == 0; }

bool String::StringEqualsText(const char* text) const { return std::strcmp(block, text ? text : "") == 0; }

String ConcatTexts(const char* a, const char* b)
{
    // With both arguments null this still returns an empty string, since the constructor takes
    // null as "".
    if (!a) return String(b);
    if (!b) return String(a);
    String result(a);
    result.AppendText(b);
    return result;
}

String ConcatStrings(const String& a, const String& b) { return ConcatTexts(a.Text(), b.Text()); }
String ConcatTextString(const char* a, const String& b) { return ConcatTexts(a, b.Text()); }
String ConcatStringText(const String& a, const char* b) { return ConcatTexts(a.Text(), b); }

std::ostream& operator<<(std::ostream& stream, const String& s) { return s.WriteString(stream); }
