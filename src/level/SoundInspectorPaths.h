#pragma once

// Readable paths of the sound controller and the audio system, for the automation driver:
//   SoundController.<player>.clip / isPlaying / pitch / volume / loop / oneShots
//     for every player field (_ButtonSource, _TrainSource, ...); pitch, volume and loop
//     are writable
//   SoundController.<clip field>   the clip's name (TrainCrowd, _LCClip, ...)
//   AudioListener.volume           writable
//   Audio.device, Audio.plays      the sound device and the most recent plays
void RegisterSoundInspectorPaths();
