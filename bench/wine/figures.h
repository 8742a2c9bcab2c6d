// The figures, one a file: each measures Tavik and its floor in the same run and adds its rows
// (and findings) to `results`.
#pragma once

#include "options.h"
#include "results.h"

namespace bench {

void StartupFigure(const Config& config, Results& results);          // figure_startup.cpp
void StartupVariantsFigure(const Config& config, Results& results);  // figure_startup.cpp
void AttachFigure(const Config& config, Results& results);           // figure_attach.cpp
void MenuFigure(const Config& config, Results& results);             // figure_menu.cpp
void ListFigure(const Config& config, Results& results);             // figure_list.cpp
void IdleFigures(const Config& config, Results& results);            // figure_idle.cpp
void CountdownFigure(const Config& config, Results& results);        // figure_countdown.cpp
void WalkFigure(const Config& config, Results& results);             // figure_walk.cpp
void LogFigure(const Config& config, Results& results);              // figure_logs.cpp

}  // namespace bench
