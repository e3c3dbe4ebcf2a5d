#pragma once

// Starts the ad networks that begin with the services: ironSource, Vungle and the Audience
// Network (each once per run). AdMob starts with the start-up ad or on its first tick, the
// engine's own network at its first request.
void StartAdNetworks();
