#pragma once
// The drivable car templates, shared by the garage and the city: the procedural model with the
// vehicle controller on its root (the car's figures, its hull and drawn wheels) and the car's
// record with identity, prices and extras.
#include "content/Cars.h"
#include "platform/runtime/Resources.h"

namespace kb {

// Registers one template per car of the table, unless a template of that name exists already.
void ensureCarTemplates(Resources& res, const content::CarTable& table);

}  // namespace kb
