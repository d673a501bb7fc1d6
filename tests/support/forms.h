#pragma once

#include <stdexcept>
#include <string>

#include "fit/forms.h"

namespace korval {

// The form of a letter; a test that names no form is itself wrong.
inline const Form& FormOf(char letter) {
  const Form* form = FindForm(letter);
  if (form == nullptr) throw std::invalid_argument("no form " + std::string(1, letter));
  return *form;
}

}  // namespace korval
