/* Resource and control ids, shared by the resource script and the code:
   every number has its home here. Plain macros, so that the resource
   compiler reads this file as well as C++ does. */
#ifndef VEXO_RESOURCE_IDS_H
#define VEXO_RESOURCE_IDS_H

/* Resources. */
#define IDD_CONFIG 2003      /* the configuration dialog template */
#define IDI_ELLIPSES 100     /* discs; also the saver window class icon */
#define IDI_RECTANGLES 102   /* bars */
#define IDI_SPEED 104        /* three arrows */
#define IDI_SPRING 107       /* one coil of the spring */
#define IDI_DAY_NIGHT 111    /* sun and moon */
#define IDI_EMPTY 114        /* all transparent */
#define IDC_CRAYON 117       /* the crayon cursor over the sample blocks */
#define IDC_CRAYON_IMAGE_COLOUR 1 /* its two images (RT_CURSOR): 16 colours */
#define IDC_CRAYON_IMAGE_MONO 2   /* and monochrome */
#define IDS_SAVER_NAME 1     /* the name the system lists the saver under */
#define IDS_APP_NAME 100
#define IDS_INI_FILE 1001
#define IDS_INI_SECTION 1002
#define IDS_INI_SAVER_SECTION 1007
#define IDS_HELP_MEMORY 1008
#define IDS_HELP_FILE 1009
#define IDS_SCREEN_SAVER 1010
#define IDV_VERSION 1

/* Controls of the configuration dialog. */
#define IDC_OK 1
#define IDC_CANCEL 2
#define IDC_HELP_TEXT 110    /* the "?" button */
#define IDC_ABOUT 111
#define IDC_COLOR_CHOOSER 112 /* a command posted by a click on a sample */
#define IDC_FINE_TUNING 113
#define IDC_SAMPLE_FIRST 501 /* sample blocks 501 ... 514 */
#define IDC_SAMPLE_LAST 514
#define IDC_SAMPLE_FRACTION 514
#define IDC_SPIN_FIRST 601   /* spin bar 600 + k belongs to edit 700 + k */
#define IDC_SPIN_TUNE 609
#define IDC_EDIT_XSIZE 701
#define IDC_EDIT_XSPACE 702
#define IDC_EDIT_XSPACE2 703
#define IDC_EDIT_YSIZE 704
#define IDC_EDIT_YSPACE 705
#define IDC_EDIT_YSPACE5 706
#define IDC_EDIT_SPEED 707
#define IDC_EDIT_GRAVITY 708
#define IDC_EDIT_TUNE 709
#define IDC_ELLIPSES 1001
#define IDC_RECTANGLES 1002
#define IDC_SAMPLE_PAINT 555 /* the sample paint chain, posted to itself */

#endif
