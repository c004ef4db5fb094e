// The words drawn into pictures (the logo's subtitle, the timer's label, the pop-ups), in each
// language the game's catalogs have: looked up through the game's own catalog code in the built
// game folder's locale/, so a picture says what the game's texts say.
//   ArtWordsLanguage  switches to a language by its code ("de", "pt_BR"); false when the code is
//                     not one the game knows or its catalog is missing or damaged
//   ArtWord           the English text in that language, UTF-8 (cairo draws UTF-8)
#pragma once

bool ArtWordsLanguage(const char* localeFolder, const char* code);
const char* ArtWord(const char* english);
