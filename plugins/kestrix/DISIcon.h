#ifndef KORV_KESTRIX_DISICON_H
#define KORV_KESTRIX_DISICON_H

namespace DISPlugin
{
// The settings dialog's icon: a complete 32 x 32 GIF89a file.
extern const unsigned char DIS_32_gif[];
extern const unsigned int DIS_32_gif_size;
}

#endif
