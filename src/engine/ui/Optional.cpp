/*
 * Tells the optional codec whether a JSON value is null.
 */
#include "engine/ui/Optional.h"

#include "engine/core/JsonFull.h"

namespace Engine::Codec {

bool IsNull(const Json& json) { return json.is_null(); }

} // namespace Engine::Codec
