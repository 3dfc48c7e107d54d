#pragma once
// The JSON type of every asset. Objects keep their authored member order.
// Headers include only this forward declaration; sources include "engine/core/JsonFull.h".

#include <nlohmann/json_fwd.hpp>

namespace Engine {
using Json = nlohmann::ordered_json;
}
