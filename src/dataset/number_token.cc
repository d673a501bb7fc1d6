/*
 * Turns a collected number text into its value, or into the form messages show.
 */
#include "dataset/number_token.h"

#include "ui/number_parse.h"

namespace korval {

std::optional<double> NumberToken::Value() const {
  // A cut text is refused before parsing, even when its kept characters would parse.
  if (tooLong_) return std::nullopt;
  const ParseResult<double> number = ParseReal(std::string_view(text_.data(), size_));
  if (!number.valid()) return std::nullopt;
  return number.value;
}

std::string NumberToken::Shown() const {
  std::string text(text_.data(), size_);
  if (tooLong_) text += "...";
  return text;
}

}  // namespace korval
