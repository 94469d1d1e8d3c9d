#pragma once
// Registers the game's resource paths with the engine's file layer before any file is opened.
void FileInfoInit();
