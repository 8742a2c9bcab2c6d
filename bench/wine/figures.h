// The figures, one a file: each measures Tavik and its floor in the same run and adds its rows
// (and findings) to `results`.
#pragma once

#include <functional>
#include <string>

#include "options.h"
#include "results.h"

namespace bench {

void StartupFigure(const Config& config, Results& results);          // figure_startup.cpp
void StartupVariantsFigure(const Config& config, Results& results);  // figure_startup.cpp
void AttachFigure(const Config& config, Results& results);           // figure_attach.cpp
void MenuFigure(const Config& config, Results& results);             // figure_menu.cpp
void JournalFigures(const Config& config, Results& results);         // figure_journal.cpp

struct Running;
// The menu command's figure as its samples' `figure` and its row's `title`; `cleanStart` makes
// the clean settings each program starts with, and `settle`, when given, waits after each
// program (Tavik or not) has attached, before its warm-up (figure_menu.cpp).
void MenuCommandFigure(const Config& config, Results& results, const std::string& figure,
                       const std::string& title, const std::function<void()>& cleanStart,
                       const std::function<void(const Running&, bool isTavik)>& settle = {});
void ListFigure(const Config& config, Results& results);       // figure_list.cpp
void IdleFigures(const Config& config, Results& results);      // figure_idle.cpp
void CountdownFigure(const Config& config, Results& results);  // figure_countdown.cpp
void WalkFigure(const Config& config, Results& results);       // figure_walk.cpp
void LogFigure(const Config& config, Results& results);        // figure_logs.cpp

}  // namespace bench
