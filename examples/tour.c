/* TOUR: one screen of every drawing call under a title in a stroked font -- line styles, the
   current position, shapes, the fill patterns, a flood fill, images put five ways, a clipped
   viewport and the palette, each family labelled in the default font.
   After a key, an animation on two pages in 640 x 350: each frame is drawn on the hidden
   page, then shown whole. A key ends it, or its sixtieth frame. */
#include <graphics.h>
#include <conio.h>
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>

static void title(void)
{
    setcolor(WHITE);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    outtextxy(getmaxx() / 2, 2, "A tour of the drawing calls");
}

/* A family's name above its drawings, in the default font; the colour is left as it was. */
static void label(int x, int y, const char *text)
{
    int colour = getcolor();

    setcolor(LIGHTGRAY);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(x, y, text);
    setcolor(colour);
}

static void lines(void)
{
    int style;

    label(10, 32, "Line styles");
    for (style = SOLID_LINE; style <= USERBIT_LINE; style++) {
        setlinestyle(style, 0x9249, NORM_WIDTH);
        line(10, 48 + style * 8, 200, 48 + style * 8);
    }
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    line(10, 94, 200, 94);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 104, 200, 104);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

    /* A star by relative moves, then back to where it began. */
    label(230, 32, "Moves");
    setcolor(LIGHTGREEN);
    moveto(230, 78);
    linerel(60, 0);
    linerel(-50, 30);
    linerel(20, -50);
    linerel(20, 50);
    lineto(getx() - 50, gety() - 30);
    moverel(0, 0);
}

static void shapes(void)
{
    int tri[] = {330, 108, 370, 48, 410, 108, 330, 108};
    int zigzag[] = {420, 108, 440, 48, 460, 108, 480, 48, 500, 108};
    int star[] = {560, 48, 575, 98, 530, 68, 590, 68, 545, 98};
    struct arccoordstype ends;

    label(300, 32, "Polygons");
    setcolor(YELLOW);
    rectangle(300, 43, 620, 113);
    drawpoly(4, tri);
    drawpoly(5, zigzag);
    setfillstyle(SOLID_FILL, LIGHTRED);
    fillpoly(5, star);

    label(20, 117, "Circles, arcs and ellipses");
    setcolor(WHITE);
    circle(60, 164, 34);
    setcolor(LIGHTCYAN);
    arc(160, 164, 310, 180, 34);
    getarccoords(&ends);
    line(ends.xstart, ends.ystart, ends.xend, ends.yend);
    ellipse(260, 164, 0, 360, 50, 25);
    ellipse(260, 164, 45, 225, 30, 15);
    label(330, 117, "Pie slices, sectors, filled ellipse");
    setcolor(WHITE);
    setfillstyle(HATCH_FILL, LIGHTBLUE);
    pieslice(370, 164, 30, 300, 34);
    setfillstyle(XHATCH_FILL, MAGENTA);
    sector(470, 164, -90, 90, 45, 30);
    setfillstyle(INTERLEAVE_FILL, GREEN);
    fillellipse(570, 164, 40, 30);
}

static void fills(void)
{
    char checker[8] = {0x0F, 0x0F, 0x0F, 0x0F, (char)0xF0, (char)0xF0, (char)0xF0, (char)0xF0};
    char copy[8];
    int pattern, x;

    label(10, 203, "Bars in the fill patterns");
    setcolor(WHITE);
    for (pattern = EMPTY_FILL; pattern < USER_FILL; pattern++) {
        x = 10 + pattern * 52;
        setfillstyle(pattern, 1 + pattern % 14);
        bar(x, 215, x + 44, 255);
        rectangle(x, 215, x + 44, 255);
    }
    setfillpattern(checker, LIGHTMAGENTA);
    getfillpattern(copy);
    setfillpattern(copy, LIGHTMAGENTA);
    label(20, 260, "3D bars");
    bar3d(20, 287, 80, 347, 15, 1);
    setfillstyle(CLOSE_DOT_FILL, CYAN);
    bar3d(110, 287, 170, 347, 15, 0);
}

static void flood(void)
{
    label(200, 260, "Flood fill");
    setcolor(LIGHTRED);
    rectangle(200, 277, 330, 357);
    circle(265, 317, 30);
    line(200, 277, 330, 357);
    setfillstyle(SLASH_FILL, YELLOW);
    floodfill(210, 317, LIGHTRED);
    setfillstyle(SOLID_FILL, BLUE);
    floodfill(265, 302, LIGHTRED);
}

static void images(void)
{
    unsigned size = imagesize(200, 277, 260, 317);
    void *block = malloc(size);
    int op;

    if (block == NULL)
        return;
    label(350, 260, "Images put five ways");
    getimage(200, 277, 260, 317, block);
    for (op = COPY_PUT; op <= NOT_PUT; op++) {
        setfillstyle(SOLID_FILL, op + 2);
        bar(350 + op * 56, 277, 350 + op * 56 + 50, 297);
        putimage(350 + op * 56, 287, block, op);
    }
    free(block);
}

static void viewport(void)
{
    struct viewporttype vp;
    int x, y;

    label(20, 362, "A clipped viewport");
    setviewport(20, 374, 300, 470, 1);
    getviewsettings(&vp);
    setfillstyle(WIDE_DOT_FILL, WHITE);
    bar(0, 0, vp.right - vp.left, vp.bottom - vp.top);
    clearviewport();
    setcolor(LIGHTGREEN);
    rectangle(0, 0, vp.right - vp.left, vp.bottom - vp.top);
    circle(0, 0, 60);
    circle(vp.right - vp.left, vp.bottom - vp.top, 80);
    setcolor(getmaxcolor());
    line(-100, 50, 400, 50);
    for (x = 100; x < 180; x += 4)
        for (y = 20; y < 100; y += 4)
            putpixel(x, y, (int)getpixel(x + 1, y) ^ ((x + y) & 15));
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

static void colours(void)
{
    struct palettetype pal;
    struct linesettingstype ls;
    struct fillsettingstype fs;
    int xasp, yasp, i;

    getpalette(&pal);
    pal.colors[BROWN] = 6;             /* the EGA's dark yellow in place of brown */
    for (i = 0; i < BROWN; i++)
        pal.colors[i] = -1;            /* unchanged */
    setallpalette(&pal);
    setpalette(DARKGRAY, 24);
    setbkcolor(getbkcolor());
    label(320, 362, "Palette and aspect ratio");
    getaspectratio(&xasp, &yasp);
    setaspectratio(xasp, yasp * 2);    /* circles now half as tall */
    setcolor(BROWN);
    circle(400, 422, 40);
    setaspectratio(xasp, yasp);
    getlinesettings(&ls);
    getfillsettings(&fs);
    setfillstyle(LTSLASH_FILL, getcolor());
    bar(320 + ls.thickness, 380, 360, 460);
    setfillstyle(LTBKSLASH_FILL, fs.color);
    bar(450, 380, 490, 460);
    setfillstyle(BKSLASH_FILL, DARKGRAY);
    bar(500, 380, 540, 460);
    for (i = 0; i < getpalettesize(); i++) {
        setfillstyle(SOLID_FILL, i);
        bar(560, 374 + i * 6, 630, 378 + i * 6);
    }
    setrgbpalette(getdefaultpalette()->colors[LIGHTCYAN], 160, 100, 40);
}

/* v folded into 0..span and back, as a ball bounces between two walls. */
static int bounce(int v, int span)
{
    v %= 2 * span;
    return v < span ? v : 2 * span - v;
}

static void frame_of_animation(int t)
{
    int xasp, yasp, i, x, y, r = 18;

    clearviewport();
    setcolor(WHITE);
    rectangle(0, 0, getmaxx(), getmaxy());
    settextjustify(CENTER_TEXT, TOP_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    outtextxy(getmaxx() / 2, 6, "Two pages");
    for (i = 0; i < 12; i++) {
        setfillstyle(SOLID_FILL, 1 + i % 14);
        bar(40 + i * 48, 330 - bounce(t * 4 + i * 23, 120), 70 + i * 48, 330);
    }
    getaspectratio(&xasp, &yasp);          /* round on the screen, though pixels are tall */
    x = 30 + bounce(t * 11, 580);
    y = 70 + bounce(t * 7, 120);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, LIGHTRED);
    fillellipse(x, y, r, (int)((long)r * xasp / yasp));
}

static void animation(void)
{
    int page = 1, t;

    setgraphmode(VGAMED);
    for (t = 0; t < 60 && !kbhit(); t++) {
        setactivepage(page);
        frame_of_animation(t);
        setvisualpage(page);
        page = 1 - page;
        delay(40);
    }
    if (kbhit())
        getch();
}

int main(void)
{
    int gd = DETECT, gm, err;

    initgraph(&gd, &gm, "");
    err = graphresult();
    if (err != grOk) {
        printf("Graphics error: %s\n", grapherrormsg(err));
        printf("Press any key to halt:");
        getch();
        return 1;
    }
    graphdefaults();
    setwritemode(COPY_PUT);
    cleardevice();
    title();
    lines();
    shapes();
    fills();
    flood();
    images();
    viewport();
    colours();
    setwritemode(XOR_PUT);
    line(0, 479, 639, 479);
    line(0, 479, 639, 479);             /* drawn twice: gone again */
    setwritemode(COPY_PUT);
    if (kbhit())
        getch();                        /* a key typed ahead does not end it */
    getch();
    animation();
    closegraph();
    return 0;
}
