// For a test step that later steps depend on: the object, or a clean failure of the test (the
// exception ends it and GoogleTest reports it) instead of a crash on a null pointer.
#pragma once

#include <stdexcept>
#include <string>

namespace testing_support {

template <typename T>
T& Must(T* object, const std::string& what) {
  if (!object) throw std::runtime_error("missing: " + what);
  return *object;
}

}  // namespace testing_support
