#pragma once
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>
