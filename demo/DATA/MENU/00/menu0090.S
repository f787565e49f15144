<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Services connectés : la mise à jour de l'outil, par l'écran de connexion et l'accès Internet que sert la section "STC" de TCHGT.INI -->
<arbdiag numfich=menu0090>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=995401>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<par>
<phrase code=995402>
</phrase>
</par>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<majdistance>
</majdistance>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=995403>
</phrase>
</par>
</result>
</cel>
</arbdiag>
