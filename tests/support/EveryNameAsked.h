// Fails the running test for every name the code asks of a window that the window does not
// have: a misspelt element name otherwise gives a handle that silently does nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "form/Form.h"

namespace vek::test {

class EveryNameAskedExists {
public:
    explicit EveryNameAskedExists(Form& form) : form_(form) {
        const std::string window = form.Name();
        form.SetMissingNameHook([window](std::string_view name, int index) {
            ADD_FAILURE() << window << " has no element " << name
                          << (index >= 0 ? "(" + std::to_string(index) + ")" : std::string());
        });
    }
    ~EveryNameAskedExists() { form_.SetMissingNameHook(nullptr); }
    EveryNameAskedExists(const EveryNameAskedExists&) = delete;
    EveryNameAskedExists& operator=(const EveryNameAskedExists&) = delete;

private:
    Form& form_;
};

}  // namespace vek::test
