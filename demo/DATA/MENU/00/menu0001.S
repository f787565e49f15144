<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=menu0001>
<cel>
<debut poslig=1 poscol=1 destl=1 destc=2>
<par>
<phrase code=960004>
</phrase>
</par>
</debut>
<act poslig=1 poscol=2 destl=6 destc=1>
<trace type=DEBUT>
</trace>
</act>
<act poslig=6 poscol=1 destl=9 destc=1>
<ajoutcontexte>
<saisie nbchiffres=7 imgimpl="" imgprec="">
<par>
<phrase code=960013>
</phrase>
</par>
</saisie>
</ajoutcontexte>
</act>
<act poslig=9 poscol=1 destl=2 destc=1>
<ajoutcontexte>
<charge>
<appl>
<pour>
<descr>CLIM
</descr>
</pour>
</appl>
</charge>
</ajoutcontexte>
</act>
<partdiag>
<appl>
<pour>
<descr>ABS
</descr>
</pour>
</appl>
<act poslig=2 poscol=1 destl=11 destc=1>
<par>
<phrase code=960012>
</phrase>
</par>
</act>
</partdiag>
<act poslig=2 poscol=1 destl=11 destc=1>
<par>
<phrase code=960005>
</phrase>
</par>
</act>
<act poslig=11 poscol=1 destl=3 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
</identification>
</exec>
</act>
<test poslig=3 poscol=1 destouil=4 destouic=1 destnonl=4 destnonc=2>
<par>
<phrase code=960006>
</phrase>
</par>
</test>
<sarbre poslig=4 poscol=1 numfich=menu0002 destl=5 destc=2>
</sarbre>
<lien poslig=4 poscol=2 numfich=more0001>
</lien>
<act poslig=5 poscol=2 destl=5 destc=1>
<trace type=FIN>
</trace>
</act>
<act poslig=5 poscol=1 destl=10 destc=1>
<par>
<phrase code=960010>
</phrase>
</par>
</act>
<lien poslig=10 poscol=1 numfich=menu0003>
</lien>
</cel>
