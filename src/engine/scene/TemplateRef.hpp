#pragma once

#include <memory>

namespace bw {

class Template;

// A template named by a scene or template file ("#name"); null when the file says null.
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace bw
