#pragma once

class QLineEdit;

// A field at least as wide as its placeholder, or as `characters` typed
// letters when that is wider, with room for its clear button: a narrow
// window then takes width from elsewhere instead of cutting the field's text.
void keepPlaceholderWhole(QLineEdit *field, int characters = 10);
