// Compiled with the core's include order: this must fail to build.
#include <QWidget>

int probe()
{
    return sizeof(QWidget);
}
