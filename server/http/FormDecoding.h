#pragma once

#include <string>
#include <string_view>

#include "server/http/Fields.h"

namespace server {

// %XX escapes decoded (a broken escape stays as it is), '+' as a blank when `plusIsBlank` (forms and
// queries, not paths).
std::string percentDecode(std::string_view text, bool plusIsBlank);

// Adds the fields of an application/x-www-form-urlencoded text (a query or a form body) to `fields`.
void addFormFields(std::string_view text, Fields& fields);

}  // namespace server
