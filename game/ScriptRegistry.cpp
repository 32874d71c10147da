#include "ScriptRegistry.h"

const std::vector<ScriptType>& GameScriptTypes()
{
    // Entries such as {"FruletScript", RegisterScript<FruletScript>}, in the
    // game's registration order.
    static const std::vector<ScriptType> types = {};
    return types;
}
