#include "figure/form1.h"
int main() {
    velmora::Form1 f;
    f.Form_Load();
    return 0;
}
