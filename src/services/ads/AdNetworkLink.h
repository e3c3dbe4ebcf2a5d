#pragma once

#include "core/ServiceEnumerations.h"
#include "platform/sdk/DesktopAdNetwork.h"

// What the five network wrappers share: the desktop network that stands in for each outside
// SDK, set up from the base document's desktop-network entries whenever it is asked (the
// document may arrive after the wrappers are made), and the facts of the run they check.
namespace ad_network {

using Kind = tl::DesktopAdNetwork::Kind;
using ShowResult = tl::DesktopAdNetwork::ShowResult;

// The network of that name, configured as the base document says now.
tl::DesktopAdNetwork& Of(ADS network);
// Whether the start-up found a connection.
bool Connected();
// Tells the facade how a rewarded video it showed ended: watched (the reward), closed early
// (none), or not shown at all (no report; the next video is asked for, so the buttons do not
// wait on a video that never comes).
void ReportRewarded(ShowResult result);
// The active scene's build index (0: the first scene, 1: "BaseScene").
int ActiveSceneIndex();

}  // namespace ad_network
