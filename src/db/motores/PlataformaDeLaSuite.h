#pragma once

#include "db/Plataforma.h"

// The suite's own engine: what its settings and statements are written for,
// and what a setting that names no engine means.
constexpr Plataforma PlataformaDeLaSuite = Plataforma::SqlServer;
