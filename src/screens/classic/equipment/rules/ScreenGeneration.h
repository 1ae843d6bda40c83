#pragma once

/// The hand-drawn screens and the layout screens differ in some of their rules.
enum class ScreenGeneration { Older, Newer };
