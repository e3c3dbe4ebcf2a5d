#pragma once

// The endless line's paths for the automation driver and tests: "PatternManager.nextPatternId",
// "PatternManager.trainPatternId", "PatternManager.placedCount", ..., and
// "PatternManager.stationAhead", the stop marker of the piece under the train (null once its
// station has been served).
void RegisterPatternInspectorPaths();
