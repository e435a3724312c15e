/* Section layout of Vaskerel.exe. Three sections instead of the usual six
   keep the headers within 512 bytes and the file small: code with the
   read-only data and the import tables; the zero-filled data, which takes
   no file space; and the resources. The program has no initialised data
   that it writes (its state is zero at start and set by WinMain), so no
   section of data needs room in the file. The resources come last and
   hold nothing else, so that a tool that rewrites them (UpdateResource, a
   resource editor) may give the section another size and moves nothing
   the program uses. */
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    *(.rdata)
    *(SORT(.rdata$*))
    /* The linker fills in the import directories from these symbols,
       given as addresses relative to the image. */
    ".idata$2" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    /* The null descriptor that ends the import list. */
    LONG (0);
    LONG (0);
    LONG (0);
    LONG (0);
    LONG (0);
    ".idata$4" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = ABSOLUTE(. - __image_base__);
    __IAT_start__ = .;
    SORT(*)(.idata$5)
    __IAT_end__ = .;
    ".idata$6" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }
  /* Initialised data that the program writes would need room in the file
     and a section of its own: a table that does not change is const, and
     state is zero at start and set by the program. */
  .data :
  {
    *(.data)
    *(SORT(.data$*))
  }
  ASSERT(SIZEOF(.data) == 0, "Vaskerel.exe: initialised writable data; make it const or set it at start-up")
  .bss BLOCK(__section_alignment__) :
  {
    *(.bss)
    *(COMMON)
  }
  .rsrc BLOCK(__section_alignment__) :
  {
    *(.rsrc)
    *(SORT(.rsrc$*))
  }
  /DISCARD/ :
  {
    *(*)
  }
}
