/*
 * Parses a whole text into a tree of JsonValue by recursive descent and throws an exception that
 * names the problem and its offset. Read checks that nothing but blanks follows the one value.
 * Value chooses the object, array, string, literal or number case by the next non-blank character.
 * Every step advances the single position at_ over a borrowed string_view, which must outlive the
 * reader.
 */
#pragma once

#include <cctype>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korval {

// A JSON value read strictly by the JSON grammar (RFC 8259): enough to check korval-fit's
// output. Numbers keep the double their text reads as.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  // A map keyed by name does not keep the members' order in the text.
  std::map<std::string, JsonValue> members;

  bool Has(const std::string& name) const { return members.count(name) != 0; }
  // at throws std::out_of_range for a name that is not a member.
  const JsonValue& operator[](const std::string& name) const { return members.at(name); }
};

class JsonReader {
 public:
  // Throws std::runtime_error for text that is not one JSON value.
  static JsonValue Read(std::string_view text) {
    JsonReader reader(text);
    JsonValue value = reader.Value();
    reader.SkipBlanks();
    if (reader.at_ != text.size()) reader.Fail("text after the value");
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  char Peek() {
    SkipBlanks();
    if (at_ == text_.size()) Fail("unexpected end");
    return text_[at_];
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at_;
  }

  // Unlike Peek, it skips no blanks; Value calls it right after Peek has skipped them, and substr
  // clamps at the end, so a short rest compares unequal.
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  JsonValue Value() {
    const char c = Peek();
    JsonValue value;
    if (c == '{') {
      value.kind = JsonValue::Kind::kObject;
      ++at_;
      if (Peek() == '}') {
        ++at_;
        return value;
      }
      for (;;) {
        if (Peek() != '"') Fail("expected a member name");
        const std::string name = String();
        Expect(':');
        // emplace returns false in second when the name is already there, and that becomes a
        // failure.
        if (!value.members.emplace(name, Value()).second) Fail("repeated member " + name);
        if (Peek() == '}') break;
        Expect(',');
      }
      ++at_;
    } else if (c == '[') {
      value.kind = JsonValue::Kind::kArray;
      ++at_;
      if (Peek() == ']') {
        ++at_;
        return value;
      }
      for (;;) {
        value.items.push_back(Value());
        if (Peek() == ']') break;
        Expect(',');
      }
      ++at_;
    } else if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      value.text = String();
    } else if (TakeWord("null")) {
      value.kind = JsonValue::Kind::kNull;
    } else if (TakeWord("true")) {
      value.kind = JsonValue::Kind::kBool;
      value.boolean = true;
    } else if (TakeWord("false")) {
      value.kind = JsonValue::Kind::kBool;
    } else {
      value.kind = JsonValue::Kind::kNumber;
      value.number = Number();
    }
    return value;
  }

  // A string with its escapes decoded into UTF-8.
  std::string String() {
    ++at_;
    std::string text;
    while (at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        text += c;
        continue;
      }
      if (at_ == text_.size()) Fail("unterminated escape");
      const char escaped = text_[at_++];
      // The string holds pairs of an escape letter and its character; k % 2 == 0 accepts only a
      // letter, so a raw character at an odd place, such as a backspace, is rejected.
      const std::string_view simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
      if (const std::size_t k = simple.find(escaped); k != std::string_view::npos && k % 2 == 0) {
        text += simple[k + 1];
      } else if (escaped == 'u') {
        char32_t code = HexCode();
        if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair
          if (!TakeWord("\\u")) Fail("lone surrogate");
          code = 0x10000 + ((code - 0xD800) << 10) + (HexCode() - 0xDC00);
        }
        AppendUtf8(text, code);
      } else {
        Fail("unknown escape");
      }
    }
    if (at_ == text_.size()) Fail("unterminated string");
    ++at_;
    return text;
  }

  char32_t HexCode() {
    // Takes exactly four hex digits in either case.
    if (at_ + 4 > text_.size()) Fail("short \\u escape");
    char32_t code = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[at_++];
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                        : c >= 'A' && c <= 'F'                      ? c - 'A' + 10
                                                                    : -1;
      if (digit < 0) Fail("bad \\u escape");
      code = code * 16 + static_cast<char32_t>(digit);
    }
    return code;
  }

  static void AppendUtf8(std::string& text, char32_t code) {
    const auto byte = [&](char32_t bits) { text += static_cast<char>(bits); };
    // Writes one to four bytes according to the code's size; for example, 0xE9 becomes 0xC3 0xA9.
    if (code < 0x80) {
      byte(code);
    } else if (code < 0x800) {
      byte(0xC0 | (code >> 6));
      byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      byte(0xE0 | (code >> 12));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    } else {
      byte(0xF0 | (code >> 18));
      byte(0x80 | ((code >> 12) & 0x3F));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    }
  }

  bool Digit() const {
    return at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]));
  }

  // Scans the grammar first, so from_chars sees exactly the number's text: no leading plus, a
  // digit on both sides of a point, and digits in an exponent.
  double Number() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (!Digit()) Fail("expected a number");
    // A leading 0 ends the integer part, so 01 stops after the 0 and then fails as text after the
    // value, or at the next expected comma.
    if (text_[at_] == '0') {
      ++at_;
    } else {
      while (Digit()) ++at_;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!Digit()) Fail("expected a digit after the point");
      while (Digit()) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!Digit()) Fail("expected exponent digits");
      while (Digit()) ++at_;
    }
    double value = 0;
    const auto result = std::from_chars(text_.data() + start, text_.data() + at_, value);
    // from_chars reports result_out_of_range for a number too large for a double, such as 1e400.
    if (result.ec != std::errc() || result.ptr != text_.data() + at_) Fail("unreadable number");
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace korval
