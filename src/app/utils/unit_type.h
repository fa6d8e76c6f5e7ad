// The length units a user can choose for display; lengths are held in millimetres everywhere.
#pragma once

// The stored unit setting is the position in this list.
enum class UnitType { mm, inch };
