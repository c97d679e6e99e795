// The design data as one JSON text, for front ends and scripts that read it whole.
#pragma once

#include <string>

namespace velmora {

std::string DesignJson();

}  // namespace velmora
